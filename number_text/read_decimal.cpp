#include "read_decimal.h"

#include <cmath>
#include <cstdint>

#include "extended_environment.h"
#include "powers_of_ten.h"

namespace number_text {
namespace {

// The exponent takes another digit only while it is below this, so it never exceeds 4999.
constexpr int exponent_digit_limit = 500;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// value * 10 + digit for every mantissa digit, each step rounded to nearest in
// extended precision. While the value stays below 2^64 every step is exact, so
// an integer carries it that far and hands over the same value.
class MantissaAccumulator {
public:
    void take(unsigned digit) {
        // Below this, value * 10 + 9 still fits 64 bits. Once the value has gone
        // extended, exact_ stays at or above it, so every later digit goes the slow way.
        constexpr std::uint64_t always_fits = UINT64_MAX / 10;
        if (exact_ < always_fits) {
            exact_ = exact_ * 10 + digit;
            return;
        }
        take_slowly(digit);
    }

    void take_slowly(unsigned digit) {
        if (!extended_) {
            std::uint64_t next;
            if (!__builtin_mul_overflow(exact_, 10u, &next) && !__builtin_add_overflow(next, digit, &next)) {
                exact_ = next;
                return;
            }
            extended_ = true;
            rounded_ = Extended(exact_);
        }
        rounded_ = rounded_ * 10;
        rounded_ = rounded_ + digit;
    }

    Extended value() const { return extended_ ? rounded_ : Extended(exact_); }

private:
    std::uint64_t exact_ = 0;
    Extended rounded_ = 0;
    bool extended_ = false;
};

[[gnu::noinline]] DecimalReading read_in_extended_environment(std::string_view text, DecimalSeparator separator) {
    constexpr DecimalReading malformed{DecimalReading::Status::malformed, 0};
    const std::size_t end = text.size();
    std::size_t i = 0;
    while (i < end && text[i] == ' ') ++i;

    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    MantissaAccumulator mantissa;
    bool has_mantissa = false;
    while (i < end && is_digit(text[i])) {
        mantissa.take(static_cast<unsigned>(text[i++] - '0'));
        has_mantissa = true;
    }
    std::int64_t fraction_digits = 0;
    const std::string_view separator_text = separator.text();
    if (i < end && text[i] == separator_text[0] && text.substr(i).starts_with(separator_text)) {
        i += separator_text.size();
        has_mantissa = true;
        while (i < end && is_digit(text[i])) {
            mantissa.take(static_cast<unsigned>(text[i++] - '0'));
            ++fraction_digits;
        }
    }
    if (!has_mantissa) return malformed;

    std::int64_t exponent = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negative_exponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
        while (i < end && is_digit(text[i])) {
            if (exponent >= exponent_digit_limit) return malformed;
            exponent = exponent * 10 + (text[i++] - '0');
        }
        if (negative_exponent) exponent = -exponent;
    }

    while (i < end && text[i] == ' ') ++i;
    if (i != end) return malformed;

    Extended value = mantissa.value();
    if (const std::int64_t power = exponent - fraction_digits; power != 0) value = scale_by_power_of_ten(value, power);
    if (negative) value = -value;
    return {isinf(value) ? DecimalReading::Status::overflow : DecimalReading::Status::readable, value};
}

}  // namespace

DecimalReading read_decimal(std::string_view text, DecimalSeparator separator) {
    return in_extended_environment([&] { return read_in_extended_environment(text, separator); });
}

}  // namespace number_text
