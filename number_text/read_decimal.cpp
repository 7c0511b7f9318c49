#include "read_decimal.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "extended_environment.h"
#include "nearest_extended.h"
#include "powers_of_ten.h"

namespace number_text {
namespace {

// The exponent takes another digit only while it is below this, so it never exceeds 4999.
constexpr int exponent_digit_limit = 500;

// scale_by_power_of_ten gives 0 from this power down, whatever it scales.
constexpr std::int64_t power_scaled_to_zero = -5120;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool separator_at(std::string_view text, std::size_t i, std::string_view separator) {
    if (text.size() - i < separator.size()) return false;
    for (std::size_t k = 0; k < separator.size(); ++k)
        if (text[i + k] != separator[k]) return false;
    return true;
}

// The mantissa's digits, read as far as integers read them exactly.
struct MantissaDigits {
    // The digits while value * 10 + digit fits 64 bits...
    std::uint64_t leading = 0;
    // ...and the digits past them: the first two, and how many there are.
    unsigned further[2] = {};
    std::int64_t further_count = 0;
};

// Takes the run of digits from i into mantissa and gives where it ends.
// Inlined: a call costs a short text a tenth of its reading.
[[gnu::always_inline]] inline std::size_t take_digits(std::string_view text, std::size_t i, MantissaDigits &mantissa) {
    std::uint64_t leading = mantissa.leading;
    // Below this, value * 10 + 9 still fits 64 bits; once a digit did not
    // fit, leading stays at or above it, and every later digit is further.
    constexpr std::uint64_t always_fits = UINT64_MAX / 10;
    for (; i < text.size() && is_digit(text[i]) && leading < always_fits; ++i)
        leading = leading * 10 + static_cast<unsigned>(text[i] - '0');
    for (; i < text.size() && is_digit(text[i]); ++i) {
        const auto digit = static_cast<unsigned>(text[i] - '0');
        std::uint64_t next;
        if (mantissa.further_count == 0 && !__builtin_mul_overflow(leading, 10u, &next) &&
            !__builtin_add_overflow(next, digit, &next)) {
            leading = next;
            continue;
        }
        if (mantissa.further_count < 2) mantissa.further[mantissa.further_count] = digit;
        ++mantissa.further_count;
    }
    mantissa.leading = leading;
    return i;
}

// A text that has the form of a number, read as far as integers read it exactly.
struct DecimalForm {
    bool negative = false;
    MantissaDigits mantissa;
    std::int64_t power = 0;  // the exponent less the fraction digits
    std::string_view whole_digits, fraction_digits;  // the mantissa as written
};

std::optional<DecimalForm> read_form(std::string_view text, DecimalSeparator separator) {
    const std::size_t end = text.size();
    std::size_t i = 0;
    while (i < end && text[i] == ' ') ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    MantissaDigits mantissa;
    const std::size_t whole_start = i;
    i = take_digits(text, i, mantissa);
    const std::string_view whole_digits = text.substr(whole_start, i - whole_start);
    bool has_mantissa = !whole_digits.empty();
    std::string_view fraction_digits;
    const std::string_view separator_text = separator.text();
    if (i < end && text[i] == separator_text[0] && separator_at(text, i, separator_text)) {
        i += separator_text.size();
        has_mantissa = true;
        const std::size_t fraction_start = i;
        i = take_digits(text, i, mantissa);
        fraction_digits = text.substr(fraction_start, i - fraction_start);
    }
    if (!has_mantissa) return std::nullopt;

    std::int64_t exponent = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negative_exponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
        while (i < end && is_digit(text[i])) {
            if (exponent >= exponent_digit_limit) return std::nullopt;
            exponent = exponent * 10 + (text[i++] - '0');
        }
        if (negative_exponent) exponent = -exponent;
    }

    while (i < end && text[i] == ' ') ++i;
    if (i != end) return std::nullopt;
    return DecimalForm{negative, mantissa, exponent - static_cast<std::int64_t>(fraction_digits.size()), whole_digits,
                       fraction_digits};
}

// The value when it is an integer below 2^63: no step rounds, so no environment
// is needed, and the conversion from a signed 64-bit integer is exact.
std::optional<Extended> exact_value(const DecimalForm &form) {
    constexpr std::uint64_t below = std::uint64_t{1} << 63;
    if (form.mantissa.further_count != 0 || form.mantissa.leading >= below || form.power < 0 || form.power > 18)
        return std::nullopt;
    std::uint64_t n = form.mantissa.leading;
    for (std::int64_t p = 0; p < form.power; ++p)
        if (__builtin_mul_overflow(n, 10u, &n)) return std::nullopt;
    if (n >= below) return std::nullopt;
    const Extended value(static_cast<std::int64_t>(n));
    return form.negative ? -value : value;
}

// 10^k = 5^k * 2^k for k <= 27, exact in the extended format (5^27 < 2^63):
// the very factors scale_by_power_of_ten takes from its tables for these
// powers, with which it makes one rounding step. Built from integers, since a
// long double may be narrower than the extended value.
constexpr int largest_exact_power = 27;
constexpr std::array<Extended, largest_exact_power + 1> exact_powers_of_ten = [] {
    std::array<Extended, largest_exact_power + 1> powers{};
    std::uint64_t five_to_the_k = 1;
    for (int k = 0; k <= largest_exact_power; ++k, five_to_the_k *= 5)
        powers[static_cast<std::size_t>(k)] = exact_extended(five_to_the_k, k);
    return powers;
}();

// The leading digits' value, then value * 10 + digit for every further digit,
// each step rounded to nearest in extended precision. The first further digit
// takes the value to 2^64 or more, the second to 10 * 2^64, so from the third on
// value * 10 is at least 2^68, 32 or more to its last place: adding a digit
// rounds back to the same value, and those steps only multiply.
Extended accumulated_mantissa(const DecimalForm &form) {
    const MantissaDigits &digits = form.mantissa;
    Extended value(digits.leading);
    for (std::int64_t k = 0; k < digits.further_count; ++k) {
        value = value * 10;
        if (k < 2) value = value + digits.further[k];
    }
    return value;
}

// mantissa * 10^power through scale_by_power_of_ten.
Extended scaled(Extended mantissa, std::int64_t power) {
    // The one step scale_by_power_of_ten would make, without the call, for the powers most texts need.
    if (power < 0 && power >= -largest_exact_power)
        return mantissa / exact_powers_of_ten[static_cast<std::size_t>(-power)];
    if (power > 0 && power <= largest_exact_power)
        return mantissa * exact_powers_of_ten[static_cast<std::size_t>(power)];
    return scale_by_power_of_ten(mantissa, power);
}

// The accumulated mantissa scaled once. Where the mantissa has passed the
// extended range, or the power is one the scaling takes for 0 outright, that
// would say nothing of the text: its own value, rounded once, stands instead.
// Every other text reads as it always has.
DecimalReading rounded_reading(const DecimalForm &form) {
    const Extended mantissa = accumulated_mantissa(form);
    const bool beyond_accumulation = isinf(mantissa) || (mantissa != 0 && form.power <= power_scaled_to_zero);
    Extended value = beyond_accumulation ? nearest_extended(form.whole_digits, form.fraction_digits, form.power)
                                         : scaled(mantissa, form.power);
    if (form.negative) value = -value;
    return {isinf(value) ? DecimalReading::Status::overflow : DecimalReading::Status::readable, value};
}

}  // namespace

DecimalReading read_decimal(std::string_view text, DecimalSeparator separator) {
    const std::optional<DecimalForm> form = read_form(text, separator);
    if (!form) return {DecimalReading::Status::malformed, 0};
    if (const std::optional<Extended> exact = exact_value(*form)) return {DecimalReading::Status::readable, *exact};
    return in_extended_environment([&] { return rounded_reading(*form); });
}

}  // namespace number_text
