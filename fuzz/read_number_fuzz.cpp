// read_integer and read_decimal on arbitrary bytes with an arbitrary separator.
//
// Input: byte 0 holds the x87 control bits a caller might leave behind (low
// nibble) and how the separator is chosen (bit 4: the next byte as it is, any
// value; otherwise the first UTF-8 character of what follows). The rest is the text.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "number_text/read_decimal.h"
#include "number_text/read_integer.h"

namespace {

using number_text::DecimalReading;
using number_text::DecimalSeparator;

bool same_bits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

bool same_reading(const DecimalReading &a, const DecimalReading &b) {
    return a.status == b.status && (a.status == DecimalReading::Status::malformed || same_bits(a.value, b.value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto mode = static_cast<std::uint8_t>(bytes[0]);
    std::string_view rest = bytes.substr(1);
    DecimalSeparator separator;
    if (mode & 0x10) {
        if (rest.empty()) return 0;
        separator = DecimalSeparator(rest[0]);
        rest.remove_prefix(1);
    } else {
        separator = DecimalSeparator::first_character_of(rest.substr(0, 4));
        if (rest.starts_with(separator.text())) rest.remove_prefix(separator.text().size());
    }
    const std::string text(rest);

    const DecimalReading decimal = number_text::read_decimal(text, separator);
    switch (decimal.status) {
    case DecimalReading::Status::readable:
        FUZZ_CHECK(std::isfinite(decimal.value));
        break;
    case DecimalReading::Status::overflow: {
        FUZZ_CHECK(std::isinf(decimal.value));
        const auto sign = text.find_first_not_of(' ');
        FUZZ_CHECK(std::signbit(decimal.value) == (text[sign] == '-'));
        break;
    }
    case DecimalReading::Status::malformed:
        break;
    default:
        FUZZ_CHECK(false && "a reading has one of the three statuses");
    }

    // The caller's rounding and precision change nothing.
    const DecimalReading hostile =
        fuzz::under_control_bits(mode, [&] { return number_text::read_decimal(text, separator); });
    FUZZ_CHECK(same_reading(hostile, decimal));

    if (decimal.status != DecimalReading::Status::malformed) {
        // Spaces around a number are not part of it.
        FUZZ_CHECK(same_reading(number_text::read_decimal(text + "   ", separator), decimal));
        FUZZ_CHECK(same_reading(number_text::read_decimal("  " + text, separator), decimal));
    }
    if (separator.text().find_first_of("eE") == std::string_view::npos) {
        std::string upper = text;
        for (char &c : upper)
            if (c == 'e') c = 'E';
        FUZZ_CHECK(same_reading(number_text::read_decimal(upper, separator), decimal));
    }

    // Every whole number the years field takes reads as the same decimal, whatever the separator.
    const number_text::IntegerReading integer = number_text::read_integer(text);
    if (integer.readable) {
        FUZZ_CHECK(decimal.readable());
        FUZZ_CHECK(decimal.value == static_cast<long double>(integer.value));
    } else {
        FUZZ_CHECK(integer.value == 0);
    }
    return 0;
}
