#include "two_decimal_text.h"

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

// The value's significant digits, most significant first, with trailing zeros
// dropped, and its decimal exponent: the number of digits before the point.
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
        drop_trailing_zeros();
    }

    void drop_trailing_zeros() {
        while (count > 0 && digit[count - 1] == '0') --count;
    }

    char at(int position) const { return position >= 0 && position < count ? digit[position] : '0'; }
};

// Reduces a positive normal magnitude to at most 18 digits: the decimal
// exponent estimated from the binary one (19728 / 65536 is just under
// log10 2), one scaling through the power tables, rounding to an integer.
Digits significant_digits_of(long double magnitude, int binary_exponent) {
    Digits digits;
    digits.exponent = ((binary_exponent * 19728) >> 16) + 1;
    const long double scaled = scale_by_power_of_ten(magnitude, significant_digits - digits.exponent);
    std::uint64_t n = static_cast<std::uint64_t>(__builtin_rintl(scaled));
    if (n >= ten_to_the_18) {
        n = static_cast<std::uint64_t>(__builtin_rintl(static_cast<long double>(n) / 10));
        ++digits.exponent;
    }
    char reversed[20];
    int length = 0;
    for (; n != 0; n /= 10) reversed[length++] = static_cast<char>('0' + n % 10);
    for (int i = 0; i < length; ++i) digits.digit[i] = reversed[length - 1 - i];
    digits.count = length;
    digits.drop_trailing_zeros();
    return digits;
}

void write_fixed(SumText& text, Digits& digits, bool negative, DecimalSeparator separator) {
    digits.cut(digits.exponent + 2);
    if (negative && digits.count > 0) text.append('-');
    if (digits.exponent <= 0) text.append('0');
    for (int i = 0; i < digits.exponent; ++i) text.append(digits.at(i));
    text.append(separator.text());
    text.append(digits.at(digits.exponent));
    text.append(digits.at(digits.exponent + 1));
}

void write_exponent_form(SumText& text, Digits& digits, bool negative, DecimalSeparator separator) {
    digits.cut(exponent_form_digits);
    if (negative) text.append('-');
    text.append(digits.digit[0]);
    if (digits.count > 1) {
        text.append(separator.text());
        text.append(std::string_view(digits.digit + 1, static_cast<std::size_t>(digits.count - 1)));
    }
    text.append('E');
    text.append(integer_text(digits.exponent - 1));
}

[[gnu::noinline]] SumText text_in_extended_environment(long double value, DecimalSeparator separator) {
    // The 80-bit layout: 64-bit significand with an explicit integer bit, then sign and 15-bit exponent.
    std::uint64_t significand;
    std::uint16_t sign_and_exponent;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&sign_and_exponent, reinterpret_cast<const char*>(&value) + 8, sizeof sign_and_exponent);
    const bool negative = sign_and_exponent & 0x8000;
    const int exponent_field = sign_and_exponent & 0x7FFF;
    const bool integer_bit = significand >> 63;

    SumText text;
    if (exponent_field == 0x7FFF || (exponent_field != 0 && !integer_bit)) {
        // Infinity, NaN, and the encodings the hardware refuses as operands.
        if (negative) text.append('-');
        text.append(exponent_field == 0x7FFF && significand == std::uint64_t{1} << 63 ? "INF" : "NAN");
        return text;
    }

    Digits digits;  // zero and denormals have no digits
    if (exponent_field != 0) digits = significant_digits_of(negative ? -value : value, exponent_field - 16383);

    if (digits.exponent > significant_digits)
        write_exponent_form(text, digits, negative, separator);
    else
        write_fixed(text, digits, negative, separator);
    return text;
}

}  // namespace

SumText two_decimal_text(long double value, DecimalSeparator separator) {
    ExtendedEnvironment environment;
    return text_in_extended_environment(value, separator);
}

}  // namespace number_text
