#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

namespace number_text {

// An x87 80-bit extended value computed without the x87 unit: a 64-bit
// significand with an explicit integer bit, a 15-bit exponent (bias 16383) and
// a sign, kept as integer fields, so that neither the processor's byte order
// nor its long double matters. Every operation gives the x87's result bit
// for bit with 64-bit precision and round to nearest, ties to even: gradual
// underflow to denormals, overflow to infinity, the x87's choice of NaN
// (the one with the larger significand, quieted; the negative "indefinite"
// 0xFFFF C000000000000000 where no operand is a NaN), and the encodings the
// x87 refuses as operands (unnormals, pseudo-infinities, pseudo-NaNs) taken as
// the indefinite NaN.
// Ex: SoftExtended(1) / SoftExtended(3) -> 0x3FFD AAAAAAAAAAAAAAAB (1/3 rounded to 64 bits)
class SoftExtended {
    static constexpr bool x87_long_double = std::numeric_limits<long double>::digits == 64;

public:
    constexpr SoftExtended() = default;
    template <typename Integer>
        requires std::is_integral_v<Integer>
    constexpr SoftExtended(Integer value) {  // exact: 64 significand bits hold every 64-bit integer
        const bool negative = value < 0;
        std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value);
        if (magnitude == 0) {
            sign_exponent_ = negative_bit(false);
            return;
        }
        const int shift = __builtin_clzll(magnitude);
        significand_ = magnitude << shift;
        sign_exponent_ = static_cast<std::uint16_t>(negative_bit(negative) | (bias + 63 - shift));
    }
    // A long double rounded to nearest: exact from the x87's own format and
    // from a double, rounded from IEEE quadruple and from a pair of doubles.
    // Implicit where long double is the x87's own type, which this one mirrors
    // bit for bit; explicit elsewhere, so that no long double arithmetic can
    // slip into the computation unseen.
    explicit(!x87_long_double) SoftExtended(long double value);
    // As a long double, rounded to nearest where it is narrower (the same bits on x86).
    explicit operator long double() const;

    static constexpr SoftExtended from_fields(bool negative, std::uint16_t exponent, std::uint64_t significand) {
        SoftExtended x;
        x.significand_ = significand;
        x.sign_exponent_ = static_cast<std::uint16_t>(negative_bit(negative) | (exponent & 0x7FFF));
        return x;
    }
    constexpr std::uint64_t significand() const { return significand_; }
    constexpr std::uint16_t exponent_field() const { return sign_exponent_ & 0x7FFF; }
    constexpr bool negative() const { return sign_exponent_ >> 15; }

    // Rounded to nearest, ties to even, into a double: denormal doubles and
    // overflow to infinity included; a NaN keeps its sign and leading payload bits.
    explicit operator double() const;

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator-(SoftExtended a) {
        a.sign_exponent_ ^= 0x8000;
        return a;
    }
    SoftExtended &operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended &operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended &operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended &operator/=(SoftExtended b) { return *this = *this / b; }

    // As the x87 compares: a NaN is unordered (only != holds), -0 == +0.
    friend bool operator==(SoftExtended a, SoftExtended b);
    friend bool operator<(SoftExtended a, SoftExtended b);
    friend bool operator<=(SoftExtended a, SoftExtended b);
    friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

private:
    static constexpr int bias = 16383;
    static constexpr std::uint16_t negative_bit(bool negative) { return negative ? 0x8000 : 0; }

    std::uint64_t significand_ = 0;  // the integer bit is bit 63
    std::uint16_t sign_exponent_ = 0;  // sign in bit 15, biased exponent below
};

// Mixed with an integer, the integer is converted first (exactly), as for long double.
template <typename Integer>
    requires std::is_integral_v<Integer>
SoftExtended operator+(SoftExtended a, Integer b) { return a + SoftExtended(b); }
template <typename Integer>
    requires std::is_integral_v<Integer>
SoftExtended operator-(SoftExtended a, Integer b) { return a - SoftExtended(b); }
template <typename Integer>
    requires std::is_integral_v<Integer>
SoftExtended operator*(SoftExtended a, Integer b) { return a * SoftExtended(b); }
template <typename Integer>
    requires std::is_integral_v<Integer>
SoftExtended operator/(SoftExtended a, Integer b) { return a / SoftExtended(b); }

constexpr SoftExtended fabs(SoftExtended x) { return x.negative() ? -x : x; }
constexpr bool signbit(SoftExtended x) { return x.negative(); }
constexpr bool isinf(SoftExtended x) {
    return x.exponent_field() == 0x7FFF && x.significand() == std::uint64_t{1} << 63;
}
// NaNs and the encodings the x87 refuses as operands.
constexpr bool isnan(SoftExtended x) {
    const bool integer_bit = x.significand() >> 63;
    return (x.exponent_field() == 0x7FFF && x.significand() != std::uint64_t{1} << 63) ||
           (x.exponent_field() != 0 && !integer_bit);
}

}  // namespace number_text
