// two_decimal_text on arbitrary 80-bit patterns: normal, denormal, zero,
// infinities, NaNs, and the encodings the hardware refuses (pseudo-denormals,
// unnormals, pseudo-infinities and pseudo-NaNs).
//
// Input: 10 bytes of the value as it lies in memory (missing bytes are 0),
// one byte of x87 control bits a caller might leave behind, then the
// separator: the first UTF-8 character of the rest ('.' when there is none).

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "number_text/read_decimal.h"
#include "number_text/two_decimal_text.h"

namespace {

using number_text::DecimalSeparator;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t digits_at(std::string_view text, std::size_t i) {
    std::size_t end = i;
    while (end < text.size() && is_digit(text[end])) ++end;
    return end - i;
}

// The three shapes a sum may take, written with '.' as the separator:
// fixed "-?D+.DD" (no leading zero but a lone one), exponent
// "-?D(.D*[1-9])?E[1-9]D*" and "-?INF" / "-?NAN".
enum class Shape { fixed, exponent, infinity, nan, none };

Shape shape_of(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    if (text == "INF") return Shape::infinity;
    if (text == "NAN") return Shape::nan;
    const std::size_t whole = digits_at(text, 0);
    if (whole == 0) return Shape::none;
    if (text.size() == whole + 3 && text[whole] == '.' && digits_at(text, whole + 1) == 2)
        return whole == 1 || text[0] != '0' ? Shape::fixed : Shape::none;
    if (whole != 1 || text[0] == '0') return Shape::none;
    std::size_t i = 1;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = digits_at(text, i + 1);
        if (fraction == 0 || text[i + fraction] == '0') return Shape::none;
        i += 1 + fraction;
    }
    if (i >= text.size() || text[i] != 'E') return Shape::none;
    const std::size_t exponent = digits_at(text, i + 1);
    if (exponent == 0 || i + 1 + exponent != text.size() || text[i + 1] == '0') return Shape::none;
    return Shape::exponent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    unsigned char pattern[16] = {};
    std::memcpy(pattern, data, size < 10 ? size : 10);
    long double value;
    std::memcpy(&value, pattern, sizeof value);
    const std::uint8_t control_bits = size > 10 ? data[10] : 0;
    const std::string_view rest =
        size > 11 ? std::string_view(reinterpret_cast<const char *>(data) + 11, size - 11) : "";
    const DecimalSeparator separator = DecimalSeparator::first_character_of(rest);

    const number_text::SumText text = number_text::two_decimal_text(value, separator);
    const number_text::SumText plain = number_text::two_decimal_text(value, DecimalSeparator('.'));
    // The bound SumText promises: sign + 18 digits + a 4-byte separator + 2 decimals.
    FUZZ_CHECK(text.view().size() <= number_text::SumText::capacity);
    FUZZ_CHECK(plain.view().size() <= number_text::SumText::capacity);

    // The separator is the only thing it changes.
    std::string expected = plain.str();
    if (const auto point = expected.find('.'); point != std::string::npos) expected.replace(point, 1, separator.text());
    FUZZ_CHECK(text.view() == expected);

    FUZZ_CHECK(fuzz::under_control_bits(control_bits, [&] { return two_decimal_text(value, separator).str(); }) ==
               text.view());

    // What the encoding says the value is.
    std::uint64_t significand;
    std::memcpy(&significand, pattern, 8);
    const bool negative = pattern[9] & 0x80;
    const int exponent_field = (pattern[9] & 0x7F) << 8 | pattern[8];
    const bool integer_bit = significand >> 63;
    const bool refused = exponent_field != 0 && !integer_bit;
    const bool finite = exponent_field != 0x7FFF && !refused;
    const bool infinite = exponent_field == 0x7FFF && significand == std::uint64_t{1} << 63;

    const Shape shape = shape_of(plain.view());
    FUZZ_CHECK(shape != Shape::none);
    FUZZ_CHECK((shape == Shape::infinity) == infinite);
    FUZZ_CHECK((shape == Shape::nan) == (!finite && !infinite));
    if (!finite) {
        FUZZ_CHECK(plain.view().starts_with('-') == negative);
        return 0;
    }

    // The text is the value: within half a cent (fixed form) or half a unit of the
    // 15th digit (exponent form), plus what the 18-digit reduction and reading back may add.
    const number_text::DecimalReading shown = number_text::read_decimal(plain.view(), DecimalSeparator('.'));
    FUZZ_CHECK(shown.readable());
    const long double magnitude = std::fabs(value);
    const long double error = std::fabs(shown.value - value);
    if (shape == Shape::fixed) {
        FUZZ_CHECK(magnitude < 1e18L);
        FUZZ_CHECK(error <= 0.005L + magnitude * 1e-17L);
        // No "-0.00": a minus only before a sum that shows as non-zero.
        FUZZ_CHECK(plain.view().starts_with('-') == (negative && shown.value != 0));
    } else {
        FUZZ_CHECK(magnitude >= 9.999999999999999e17L);
        FUZZ_CHECK(error <= magnitude * 5.01e-15L);
        FUZZ_CHECK(plain.view().starts_with('-') == negative);
    }
    return 0;
}
