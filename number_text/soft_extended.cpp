#include "soft_extended.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

// MIRTAL_SOFT_EXTENDED_PORTABLE (a build option) takes the 64-bit halves even
// where the compiler has a 128-bit integer, so that x86-64 tests the code
// 32-bit processors run.
#if defined(__SIZEOF_INT128__) && !MIRTAL_SOFT_EXTENDED_PORTABLE
#define MIRTAL_NATIVE_128 1
#else
#define MIRTAL_NATIVE_128 0
#endif

namespace number_text {
namespace {

// An unsigned 128-bit integer with the few operations the rounding needs:
// the compiler's own where it has one, else two 64-bit halves.
#if MIRTAL_NATIVE_128
class Wide {
    __extension__ typedef unsigned __int128 Bits;

public:
    constexpr Wide(std::uint64_t low = 0) : bits_(low) {}
    static constexpr Wide halves(std::uint64_t high, std::uint64_t low) { return of(Bits{high} << 64 | low); }
    static constexpr Wide product(std::uint64_t a, std::uint64_t b) { return of(Bits{a} * b); }

    constexpr std::uint64_t high() const { return static_cast<std::uint64_t>(bits_ >> 64); }
    constexpr std::uint64_t low() const { return static_cast<std::uint64_t>(bits_); }
    // Shifts by 0 to 127 places.
    constexpr Wide operator<<(int n) const { return of(bits_ << n); }
    constexpr Wide operator>>(int n) const { return of(bits_ >> n); }
    // The value mod 2^n, for n from 1 to 127.
    constexpr Wide bits_below(int n) const { return of(bits_ & ((Bits{1} << n) - 1)); }
    constexpr Wide operator|(Wide b) const { return of(bits_ | b.bits_); }
    constexpr Wide operator+(Wide b) const { return of(bits_ + b.bits_); }
    constexpr Wide operator-(Wide b) const { return of(bits_ - b.bits_); }
    constexpr bool operator==(Wide b) const { return bits_ == b.bits_; }
    constexpr bool operator<(Wide b) const { return bits_ < b.bits_; }

private:
    static constexpr Wide of(Bits bits) {
        Wide w;
        w.bits_ = bits;
        return w;
    }
    Bits bits_;
};
#else
class Wide {
public:
    constexpr Wide(std::uint64_t low = 0) : low_(low) {}
    static constexpr Wide halves(std::uint64_t high, std::uint64_t low) {
        Wide w(low);
        w.high_ = high;
        return w;
    }
    // In 32-bit pieces: the middle products' sum, with the low product's carry, fits 65 bits.
    static constexpr Wide product(std::uint64_t a, std::uint64_t b) {
        constexpr std::uint64_t mask = 0xFFFF'FFFF;
        const std::uint64_t low = (a & mask) * (b & mask);
        const std::uint64_t middle_a = (a >> 32) * (b & mask);
        const std::uint64_t middle_b = (a & mask) * (b >> 32);
        const std::uint64_t high = (a >> 32) * (b >> 32);
        const std::uint64_t middle = (low >> 32) + (middle_a & mask) + (middle_b & mask);
        return halves(high + (middle_a >> 32) + (middle_b >> 32) + (middle >> 32), middle << 32 | (low & mask));
    }

    constexpr std::uint64_t high() const { return high_; }
    constexpr std::uint64_t low() const { return low_; }
    constexpr Wide operator<<(int n) const {
        if (n == 0) return *this;
        if (n >= 64) return halves(low_ << (n - 64), 0);
        return halves(high_ << n | low_ >> (64 - n), low_ << n);
    }
    constexpr Wide operator>>(int n) const {
        if (n == 0) return *this;
        if (n >= 64) return Wide(high_ >> (n - 64));
        return halves(high_ >> n, low_ >> n | high_ << (64 - n));
    }
    constexpr Wide bits_below(int n) const {
        if (n >= 64) return halves(n == 64 ? 0 : high_ & (~std::uint64_t{0} >> (128 - n)), low_);
        return Wide(low_ & ((std::uint64_t{1} << n) - 1));
    }
    constexpr Wide operator|(Wide b) const { return halves(high_ | b.high_, low_ | b.low_); }
    constexpr Wide operator+(Wide b) const {
        const std::uint64_t low = low_ + b.low_;
        return halves(high_ + b.high_ + (low < low_), low);
    }
    constexpr Wide operator-(Wide b) const { return halves(high_ - b.high_ - (low_ < b.low_), low_ - b.low_); }
    constexpr bool operator==(Wide b) const { return high_ == b.high_ && low_ == b.low_; }
    constexpr bool operator<(Wide b) const { return high_ < b.high_ || (high_ == b.high_ && low_ < b.low_); }

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_;
};
#endif

constexpr bool operator>(Wide a, Wide b) { return b < a; }

constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 62;
constexpr int extended_bias = 16383;

// "Indefinite": the NaN the x87 gives where no operand is a NaN (0 * inf, inf - inf, 0 / 0).
constexpr SoftExtended indefinite = SoftExtended::from_fields(true, 0x7FFF, integer_bit | quiet_bit);

// A finite operand as significand * 2^exponent; the x87 reads a denormal's
// integer bit (set or not) with the weight it has at exponent field 1.
struct Finite {
    std::uint64_t significand;
    int exponent;
    bool negative;
};

enum class Kind { finite, infinity, nan, refused };

Kind kind(SoftExtended x) {
    const std::uint16_t field = x.exponent_field();
    const bool integer = x.significand() & integer_bit;
    if (field == 0x7FFF) {
        if (!integer) return Kind::refused;  // pseudo-infinity, pseudo-NaN
        return x.significand() == integer_bit ? Kind::infinity : Kind::nan;
    }
    if (field != 0 && !integer) return Kind::refused;  // unnormal
    return Kind::finite;
}

// Finite and an encoding the x87 takes: the common case, decided in one test each.
bool ordinary(SoftExtended x) {
    const std::uint16_t field = x.exponent_field();
    return field != 0x7FFF && (field == 0 || (x.significand() & integer_bit));
}

Finite finite(SoftExtended x) {
    const int field = x.exponent_field() == 0 ? 1 : x.exponent_field();
    return {x.significand(), field - extended_bias - 63, x.negative()};
}

// (high * 2^64 + low) / divisor for a divisor with its top bit set and high <
// divisor: the quotient fits 64 bits. Without the x86-64 instruction, in two
// steps of 32 quotient bits, each estimated from the divisor's top half and
// corrected (Knuth's algorithm D).
std::uint64_t divide_128_by_64(std::uint64_t high, std::uint64_t low, std::uint64_t divisor, std::uint64_t &remainder) {
#if defined(__x86_64__) && MIRTAL_NATIVE_128
    std::uint64_t quotient;
    asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "rm"(divisor) : "cc");
    return quotient;
#else
    constexpr std::uint64_t base = std::uint64_t{1} << 32;
    const std::uint64_t divisor_high = divisor >> 32;
    const std::uint64_t divisor_low = divisor & (base - 1);
    // One quotient digit of (partial * 2^32 + next) / divisor, partial < divisor; partial becomes the remainder.
    const auto digit = [&](std::uint64_t &partial, std::uint64_t next) {
        std::uint64_t q = partial / divisor_high;
        std::uint64_t r = partial - q * divisor_high;
        while (q >= base || q * divisor_low > (r << 32 | next)) {
            --q;
            r += divisor_high;
            if (r >= base) break;
        }
        partial = (partial << 32 | next) - q * divisor;  // below the divisor: the wrap-around cancels
        return q;
    };
    std::uint64_t partial = high;
    const std::uint64_t upper = digit(partial, low >> 32);
    const std::uint64_t lower = digit(partial, low & (base - 1));
    remainder = partial;
    return upper << 32 | lower;
#endif
}

// m / 2^shift rounded to nearest, ties to even (shift >= 1).
Wide round_off(Wide m, int shift) {
    if (shift > 128) return 0;  // m < 2^128 < half of 2^shift
    if (shift == 128) return m > Wide(1) << 127 ? 1 : 0;
    const Wide kept = m >> shift;
    const Wide rest = m.bits_below(shift);
    const Wide half = Wide(1) << (shift - 1);
    return kept + (rest > half || (rest == half && (kept.low() & 1)));
}

int bit_length(Wide m) {
    if (m.high() != 0) return 128 - std::countl_zero(m.high());
    return 64 - std::countl_zero(m.low());
}

// A binary format's significand and exponent after rounding magnitude * 2^exponent
// (magnitude > 0) to `precision` bits with gradual underflow.
struct Rounded {
    std::uint64_t significand;  // below 2^(precision - 1): a denormal or zero
    int top_exponent;           // the weight of the significand's top bit (2^(precision-1) place)
    bool overflow;
};

Rounded round_to_format(Wide magnitude, int exponent, int precision, int min_exponent, int max_exponent) {
    const int top = exponent + bit_length(magnitude) - 1;
    int lowest = (top > min_exponent ? top : min_exponent) - (precision - 1);
    const int shift = lowest - exponent;
    Wide significand = shift <= 0 ? magnitude << -shift : round_off(magnitude, shift);
    if ((significand >> precision) != 0) {  // rounded up to the next power of two
        significand = significand >> 1;
        ++lowest;
    }
    const int top_exponent = lowest + precision - 1;
    const bool normal = (significand >> (precision - 1)) != 0;
    return {significand.low(), top_exponent, normal && top_exponent > max_exponent};
}

SoftExtended infinity(bool negative) { return SoftExtended::from_fields(negative, 0x7FFF, integer_bit); }
SoftExtended zero(bool negative) { return SoftExtended::from_fields(negative, 0, 0); }

SoftExtended pack(bool negative, Wide magnitude, int exponent) {
    // The common case in 64-bit steps: more than 64 bits, a normal result even if it rounds up.
    if (const std::uint64_t high = magnitude.high(); high != 0) {
        const int shift = 64 - std::countl_zero(high);  // the bits to round off, 1 to 64
        const int top = exponent + shift + 63;          // the weight of the top bit
        if (top > 1 - extended_bias && top < extended_bias) {
            std::uint64_t significand = (magnitude >> shift).low();
            const std::uint64_t low = magnitude.low();
            const std::uint64_t rest = shift == 64 ? low : low & ((std::uint64_t{1} << shift) - 1);
            const std::uint64_t half = std::uint64_t{1} << (shift - 1);
            significand += rest > half || (rest == half && (significand & 1));
            if (significand == 0)  // rounded up to the next power of two
                return SoftExtended::from_fields(negative, static_cast<std::uint16_t>(top + 1 + extended_bias), integer_bit);
            return SoftExtended::from_fields(negative, static_cast<std::uint16_t>(top + extended_bias), significand);
        }
    }
    if (magnitude == 0) return zero(negative);
    const Rounded r = round_to_format(magnitude, exponent, 64, 1 - extended_bias, extended_bias);
    if (r.overflow) return infinity(negative);
    const bool normal = r.significand & integer_bit;
    const int field = normal ? r.top_exponent + extended_bias : 0;
    return SoftExtended::from_fields(negative, static_cast<std::uint16_t>(field), r.significand);
}

SoftExtended quieted(SoftExtended x) {
    return SoftExtended::from_fields(x.negative(), 0x7FFF, x.significand() | quiet_bit);
}

// The x87's answer when an operand is a NaN or an encoding it refuses:
// the refused ones give indefinite; of two NaNs, the one with the larger
// significand wins (the quiet one, when one is signalling and the other not),
// the positive one on a tie; one NaN is passed on, quieted.
bool nan_operand(SoftExtended a, SoftExtended b, SoftExtended &result) {
    const Kind ka = kind(a);
    const Kind kb = kind(b);
    if (ka == Kind::refused || kb == Kind::refused) {
        result = indefinite;
        return true;
    }
    if (ka == Kind::nan && kb == Kind::nan) {
        const bool a_quiet = a.significand() & quiet_bit;
        const bool b_quiet = b.significand() & quiet_bit;
        if (a_quiet != b_quiet) {
            result = quieted(a_quiet ? a : b);
        } else if (a.significand() != b.significand()) {
            result = quieted(a.significand() > b.significand() ? a : b);
        } else {
            result = quieted(a.negative() ? b : a);
        }
        return true;
    }
    if (ka == Kind::nan || kb == Kind::nan) {
        result = quieted(ka == Kind::nan ? a : b);
        return true;
    }
    return false;
}

SoftExtended add(SoftExtended a, SoftExtended b) {
    if (!ordinary(a) || !ordinary(b)) {
        SoftExtended result;
        if (nan_operand(a, b, result)) return result;
        const bool a_infinite = kind(a) == Kind::infinity;
        const bool b_infinite = kind(b) == Kind::infinity;
        if (a_infinite && b_infinite && a.negative() != b.negative()) return indefinite;
        return a_infinite ? a : b;
    }
    Finite x = finite(a);
    Finite y = finite(b);
    if (x.significand == 0 && y.significand == 0) return zero(x.negative && y.negative);
    if (x.exponent < y.exponent) std::swap(x, y);
    // Two bits of headroom above; below, y's bits shifted out are kept as one
    // sticky bit, which sits far under the rounding place whenever any is lost
    // (x is then normal, its top bit at 125).
    const Wide mx = Wide(x.significand) << 62;
    Wide my = Wide(y.significand) << 62;
    const int shift = x.exponent - y.exponent;
    if (shift >= 128) {
        my = y.significand != 0;
    } else if (shift > 0) {
        const bool lost = my.bits_below(shift) != 0;
        my = (my >> shift) | lost;
    }
    const int exponent = x.exponent - 62;
    if (x.negative == y.negative) return pack(x.negative, mx + my, exponent);
    if (mx == my) return zero(false);
    return mx > my ? pack(x.negative, mx - my, exponent) : pack(y.negative, my - mx, exponent);
}

}  // namespace

SoftExtended operator+(SoftExtended a, SoftExtended b) { return add(a, b); }
SoftExtended operator-(SoftExtended a, SoftExtended b) {
    SoftExtended result;
    // b's NaN stays as it is: the x87 subtracts without negating its operand.
    if ((!ordinary(a) || !ordinary(b)) && nan_operand(a, b, result)) return result;
    return add(a, -b);
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
    const bool negative = a.negative() != b.negative();
    if (!ordinary(a) || !ordinary(b)) {
        SoftExtended result;
        if (nan_operand(a, b, result)) return result;
        const bool a_infinite = kind(a) == Kind::infinity;
        const bool b_infinite = kind(b) == Kind::infinity;
        if ((!a_infinite && a.significand() == 0) || (!b_infinite && b.significand() == 0)) return indefinite;
        return infinity(negative);
    }
    if (a.significand() == 0 || b.significand() == 0) return zero(negative);
    const Finite x = finite(a);
    const Finite y = finite(b);
    return pack(negative, Wide::product(x.significand, y.significand), x.exponent + y.exponent);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
    const bool negative = a.negative() != b.negative();
    if (!ordinary(a) || !ordinary(b)) {
        SoftExtended result;
        if (nan_operand(a, b, result)) return result;
        if (kind(a) == Kind::infinity) return kind(b) == Kind::infinity ? indefinite : infinity(negative);
        return zero(negative);  // b is infinite
    }
    Finite x = finite(a);
    Finite y = finite(b);
    if (y.significand == 0) return x.significand == 0 ? indefinite : infinity(negative);
    if (x.significand == 0) return zero(negative);
    // Both significands in [2^63, 2^64): the quotient of x * 2^64 by y lies in (2^63, 2^65).
    const int x_shift = std::countl_zero(x.significand);
    const int y_shift = std::countl_zero(y.significand);
    x.significand <<= x_shift;
    y.significand <<= y_shift;
    // At least 65 quotient bits and a sticky bit for the remainder: enough to round to 64.
    Wide quotient;
    std::uint64_t remainder;
    if (x.significand >= y.significand) {
        quotient = Wide::halves(1, divide_128_by_64(x.significand - y.significand, 0, y.significand, remainder));
    } else {
        quotient = divide_128_by_64(x.significand, 0, y.significand, remainder);
        // One more bit: twice the remainder (below 2^65) against y.
        const bool bit = remainder >= y.significand - remainder;
        remainder = bit ? remainder - (y.significand - remainder) : remainder * 2;
        quotient = quotient << 1 | Wide(bit);
    }
    quotient = quotient << 1 | Wide(remainder != 0);
    const int extra = x.significand >= y.significand ? 0 : 1;
    const int exponent = (x.exponent - x_shift) - (y.exponent - y_shift) - 64 - extra - 1;
    return pack(negative, quotient, exponent);
}

namespace {

// A binary floating-point value of at most 128 significand bits, rounded to nearest.
template <typename Binary>
SoftExtended nearest(Binary value) {
    if (std::isnan(value)) return SoftExtended::from_fields(std::signbit(value), 0x7FFF, integer_bit | quiet_bit);
    if (std::isinf(value)) return infinity(std::signbit(value));
    if (value == 0) return zero(std::signbit(value));
    // value = fraction * 2^exponent, the fraction's digits as an integer.
    constexpr int digits = std::numeric_limits<Binary>::digits;
    static_assert(digits <= 128);
    int exponent;
    const Binary scaled = std::ldexp(std::frexp(std::fabs(value), &exponent), digits);
    const auto high = static_cast<std::uint64_t>(std::ldexp(scaled, -64));
    const auto low = static_cast<std::uint64_t>(scaled - std::ldexp(static_cast<Binary>(high), 64));
    return pack(std::signbit(value), Wide::halves(high, low), exponent - digits);
}

// IBM's long double, a pair of doubles whose sum is the value (Debian's ppc64el).
constexpr bool long_double_is_double_pair = std::numeric_limits<long double>::digits == 106;

}  // namespace

SoftExtended::SoftExtended(long double value) {
    if constexpr (x87_long_double) {  // the same bits; the x87 keeps the significand first
        std::memcpy(&significand_, &value, sizeof significand_);
        std::memcpy(&sign_exponent_, reinterpret_cast<const char *>(&value) + 8, sizeof sign_exponent_);
    } else if constexpr (long_double_is_double_pair) {
        // Each double is exact here, so their sum is rounded once.
        const double high = static_cast<double>(value);
        *this = std::isfinite(high) ? nearest(high) + nearest(static_cast<double>(value - high)) : nearest(high);
    } else {
        *this = nearest(value);
    }
}

SoftExtended::operator long double() const {
    if constexpr (x87_long_double) {
        long double value = 0;
        std::memcpy(&value, &significand_, sizeof significand_);
        std::memcpy(reinterpret_cast<char *>(&value) + 8, &sign_exponent_, sizeof sign_exponent_);
        return value;
    } else if constexpr (std::numeric_limits<long double>::digits == std::numeric_limits<double>::digits) {
        return static_cast<double>(*this);
    } else if constexpr (long_double_is_double_pair) {
        // The nearest double and what it leaves, which fits a double whenever the pair can hold the value.
        const double high = static_cast<double>(*this);
        if (!std::isfinite(high)) return high;
        return static_cast<long double>(high) + static_cast<double>(*this - nearest(high));
    } else {  // IEEE quadruple: every extended value exactly
        switch (kind(*this)) {
        case Kind::infinity: return negative() ? -HUGE_VALL : HUGE_VALL;
        case Kind::nan:
        case Kind::refused:
            return negative() ? -std::numeric_limits<long double>::quiet_NaN() : std::numeric_limits<long double>::quiet_NaN();
        case Kind::finite: break;
        }
        const Finite x = finite(*this);
        const long double magnitude = std::ldexp(static_cast<long double>(x.significand), x.exponent);
        return x.negative ? -magnitude : magnitude;
    }
}

namespace {

// -1, 0, 1 as |a| is below, equal to or above |b|, for finite and infinite values.
int compare_magnitudes(SoftExtended a, SoftExtended b) {
    // A denormal with its integer bit set reads as exponent field 1.
    const auto key = [](SoftExtended x) {
        const unsigned field = x.exponent_field() == 0 && (x.significand() & integer_bit) ? 1 : x.exponent_field();
        return Wide::halves(field, x.significand());
    };
    const Wide ka = key(a);
    const Wide kb = key(b);
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

bool is_zero(SoftExtended x) { return x.significand() == 0 && x.exponent_field() == 0; }

// -1, 0, 1 for a below, equal to, above b; 2 when unordered.
int compare(SoftExtended a, SoftExtended b) {
    const Kind ka = kind(a);
    const Kind kb = kind(b);
    if (ka == Kind::nan || ka == Kind::refused || kb == Kind::nan || kb == Kind::refused) return 2;
    if (is_zero(a) && is_zero(b)) return 0;
    if (a.negative() != b.negative()) return a.negative() ? -1 : 1;
    const int magnitude = compare_magnitudes(a, b);
    return a.negative() ? -magnitude : magnitude;
}

}  // namespace

bool operator==(SoftExtended a, SoftExtended b) { return compare(a, b) == 0; }
bool operator<(SoftExtended a, SoftExtended b) { return compare(a, b) == -1; }
bool operator<=(SoftExtended a, SoftExtended b) {
    const int c = compare(a, b);
    return c == -1 || c == 0;
}

SoftExtended::operator double() const {
    std::uint64_t bits;
    const std::uint64_t sign = negative() ? std::uint64_t{1} << 63 : 0;
    switch (kind(*this)) {
    case Kind::refused:
        bits = 0xFFF8'0000'0000'0000;
        break;
    case Kind::nan:
        // The payload's leading 52 bits below the integer bit, quieted.
        bits = sign | std::uint64_t{0x7FF} << 52 | (significand() >> 11 & ((std::uint64_t{1} << 52) - 1)) |
               std::uint64_t{1} << 51;
        break;
    case Kind::infinity:
        bits = sign | std::uint64_t{0x7FF} << 52;
        break;
    case Kind::finite: {
        const Finite x = finite(*this);
        if (x.significand == 0) {
            bits = sign;
            break;
        }
        const Rounded r = round_to_format(x.significand, x.exponent, 53, -1022, 1023);
        if (r.overflow) {
            bits = sign | std::uint64_t{0x7FF} << 52;
        } else if (r.significand >> 52) {
            bits = sign | std::uint64_t(r.top_exponent + 1023) << 52 | (r.significand & ((std::uint64_t{1} << 52) - 1));
        } else {
            bits = sign | r.significand;  // a denormal double or zero
        }
        break;
    }
    }
    return std::bit_cast<double>(bits);
}

}  // namespace number_text
