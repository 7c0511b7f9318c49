#include "two_decimal_text.h"

#include <algorithm>
#include <cstring>

#include "extended_environment.h"
#include "integer_text.h"
#include "powers_of_ten.h"

namespace number_text {
namespace {

constexpr int significant_digits = 18;
constexpr std::uint64_t ten_to_the_18 = 1'000'000'000'000'000'000;
// The exponent form keeps this many significant digits.
constexpr int exponent_form_digits = 15;
constexpr Extended two_to_the_63 = exact_extended(1, 63);

// The value's significant digits, most significant first, and its decimal
// exponent: the number of digits before the point. Trailing zeros change
// nothing but the exponent form, which drops them.
// Ex: 123.4 -> {"1234", 3};  0.05 -> {"5", -1};  0 -> {"", ...}
struct Digits {
    char digit[20];
    int count = 0;
    int exponent = 0;

    // Cuts after `keep` digits, rounding half up on the digit cut off; a carry
    // off the front leaves "1" one place higher. Ex: {"12995", 2}.cut(4) -> {"13", 2}
    void cut(int keep) {
        if (keep >= count) return;
        if (keep < 0) {
            count = 0;
            return;
        }
        const bool round_up = digit[keep] >= '5';
        count = keep;
        if (round_up) {
            int i = count - 1;
            while (i >= 0 && digit[i] == '9') --i;
            if (i < 0) {
                digit[0] = '1';
                count = 1;
                ++exponent;
            } else {
                ++digit[i];
                count = i + 1;
            }
        }
    }

    void drop_trailing_zeros() {
        while (count > 0 && digit[count - 1] == '0') --count;
    }

    char at(int position) const { return position >= 0 && position < count ? digit[position] : '0'; }
};

// x rounded to the nearest integer, ties to even, for 0 <= x < 2^62: adding
// 2^63 leaves no fraction bits, so the sum's 64-bit significand is the
// integer plus 2^63. Cheaper than the x87's own rounding instruction.
std::uint64_t round_to_integer(Extended x) {
    return significand(x + two_to_the_63) - (std::uint64_t{1} << 63);
}

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// value < 10^9, with leading zeros.
void write_nine_digits(char *out, std::uint32_t value) {
    out[0] = static_cast<char>('0' + value / 100'000'000);
    value %= 100'000'000;
    for (int i = 7; i > 0; i -= 2) {
        std::memcpy(out + i, digit_pairs + 2 * (value % 100), 2);
        value /= 100;
    }
}

// Reduces a positive normal magnitude to at most 18 digits: the decimal
// exponent estimated from the binary one (19728 / 65536 is just under
// log10 2), one scaling through the power tables, rounding to an integer.
void find_significant_digits(Digits &digits, Extended magnitude, int binary_exponent) {
    digits.exponent = ((binary_exponent * 19728) >> 16) + 1;
    const Extended scaled = scale_by_power_of_ten(magnitude, significant_digits - digits.exponent);
    std::uint64_t n = round_to_integer(scaled);
    if (n >= ten_to_the_18) {
        n = round_to_integer(Extended(n) / 10);
        ++digits.exponent;
    }
    // Two halves of nine digits each, written independently of each other.
    char padded[18];
    write_nine_digits(padded, static_cast<std::uint32_t>(n / 1'000'000'000));
    write_nine_digits(padded + 9, static_cast<std::uint32_t>(n % 1'000'000'000));
    int first = 0;
    while (first < 18 && padded[first] == '0') ++first;
    digits.count = 18 - first;
    std::memcpy(digits.digit, padded + first, static_cast<std::size_t>(digits.count));
}

void write_fixed(SumText &text, Digits &digits, bool negative, DecimalSeparator separator) {
    digits.cut(digits.exponent + 2);
    if (negative && digits.count > 0) text.append('-');
    if (digits.exponent <= 0) text.append('0');
    const int shown = std::min(digits.exponent, digits.count);
    if (shown > 0) text.append(std::string_view(digits.digit, static_cast<std::size_t>(shown)));
    for (int i = std::max(shown, 0); i < digits.exponent; ++i) text.append('0');
    text.append(separator.text());
    text.append(digits.at(digits.exponent));
    text.append(digits.at(digits.exponent + 1));
}

void write_exponent_form(SumText &text, Digits &digits, bool negative, DecimalSeparator separator) {
    digits.cut(exponent_form_digits);
    digits.drop_trailing_zeros();
    if (negative) text.append('-');
    text.append(digits.digit[0]);
    if (digits.count > 1) {
        text.append(separator.text());
        text.append(std::string_view(digits.digit + 1, static_cast<std::size_t>(digits.count - 1)));
    }
    text.append('E');
    text.append(integer_text(digits.exponent - 1));
}

[[gnu::noinline]] SumText text_in_extended_environment(Extended value, DecimalSeparator separator) {
    // A 64-bit significand with an explicit integer bit, a sign and a 15-bit exponent.
    const std::uint64_t bits = significand(value);
    const bool negative = signbit(value);
    const int exponent = exponent_field(value);
    const bool integer_bit = bits >> 63;

    SumText text;
    if (exponent == 0x7FFF || (exponent != 0 && !integer_bit)) {
        // Infinity, NaN, and the encodings the hardware refuses as operands.
        if (negative) text.append('-');
        text.append(exponent == 0x7FFF && bits == std::uint64_t{1} << 63 ? "INF" : "NAN");
        return text;
    }

    Digits digits;  // zero and denormals have no digits
    if (exponent != 0) find_significant_digits(digits, negative ? -value : value, exponent - 16383);

    if (digits.exponent > significant_digits)
        write_exponent_form(text, digits, negative, separator);
    else
        write_fixed(text, digits, negative, separator);
    return text;
}

}  // namespace

SumText two_decimal_text(Extended value, DecimalSeparator separator) {
    return in_extended_environment([&] { return text_in_extended_environment(value, separator); });
}

}  // namespace number_text
