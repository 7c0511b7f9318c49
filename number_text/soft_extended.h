#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#ifndef MIRTAL_EXTENDED_FROM_LONG_DOUBLE
#define MIRTAL_EXTENDED_FROM_LONG_DOUBLE 0
#endif

// The x87's memory format, which SoftExtended keeps: the significand in bytes
// 0-7, sign and exponent in bytes 8-9 (read as one little-endian word).
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the extended layout is the x87's little-endian one");

namespace number_text {

// An x87 80-bit extended value computed without the x87 unit: a 64-bit
// significand with an explicit integer bit, a 15-bit exponent (bias 16383) and
// a sign, laid out in memory as the x87 stores it (significand in bytes 0-7,
// sign and exponent in bytes 8-9). Every operation gives the x87's result bit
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
    // A long double (on a processor whose long double has at least 64
    // significand bits and the extended exponent range: x87 extended or IEEE
    // quadruple), rounded to nearest; the program's constants are exact.
    // Implicit where long double is the x87's own type, which this one mirrors
    // bit for bit, and for the tests, which hand it their expected values;
    // explicit in the computation elsewhere, so that no long double
    // arithmetic can slip into it unseen.
    constexpr explicit(!x87_long_double && !MIRTAL_EXTENDED_FROM_LONG_DOUBLE) SoftExtended(long double value);
    // Exactly, as a long double (the same bits on x86).
    explicit operator long double() const {
        if constexpr (x87_long_double) {
            long double value = 0;
            std::memcpy(&value, this, 10);
            return value;
        } else {
            return wider();
        }
    }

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
    static SoftExtended rounded(long double value);
    long double wider() const;
    static constexpr std::uint16_t negative_bit(bool negative) { return negative ? 0x8000 : 0; }

    // The x87's 80-bit memory format on a little-endian processor.
    std::uint64_t significand_ = 0;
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

constexpr SoftExtended::SoftExtended(long double value) {
    static_assert(std::numeric_limits<long double>::digits >= 64 && std::numeric_limits<long double>::max_exponent >= 16384,
                  "the program's extended constants need a long double that holds them exactly");
    if (!std::is_constant_evaluated()) {
        if constexpr (x87_long_double) {  // the same bits
            std::memcpy(static_cast<void *>(this), &value, 10);
        } else {
            *this = rounded(value);
        }
        return;
    }
    // A constant, which an extended value holds exactly.
    const bool negative = value < 0 || (value == 0 && 1 / value < 0);
    sign_exponent_ = negative_bit(negative);
    long double m = negative ? -value : value;
    if (m == 0) return;
    if (m > std::numeric_limits<long double>::max()) {
        sign_exponent_ |= 0x7FFF;
        significand_ = std::uint64_t{1} << 63;
        return;
    }
    // m * 2^-e in [2^63, 2^64), by exact steps of powers of two.
    int e = 0;
    while (m >= 0x1p+127L) m *= 0x1p-64L, e += 64;
    while (m >= 0x1p+64L) m *= 0.5L, ++e;
    while (m < 0x1p-1L) m *= 0x1p+64L, e -= 64;
    while (m < 0x1p+63L) m *= 2, --e;
    std::uint64_t significand = static_cast<std::uint64_t>(m);
    int field = e + 63 + bias;
    if (field <= 0) {  // a denormal: the integer bit's weight is fixed at 2^-16382
        significand >>= 1 - field;
        field = 0;
    }
    significand_ = significand;
    sign_exponent_ = static_cast<std::uint16_t>(sign_exponent_ | field);
}

}  // namespace number_text
