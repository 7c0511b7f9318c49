#include "messages/run_messages.h"

#include <cstdint>

namespace messages {

std::string shortened(std::string_view text, std::string_view ellipsis) {
    constexpr std::size_t shown = 40;
    if (text.size() <= shown) return std::string(text);
    std::size_t cut = shown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // keep whole UTF-8 characters
    std::string short_text(text.substr(0, cut));
    short_text += ellipsis;
    return short_text;
}

namespace {

// GCC 12 at -O3 falsely reports a -Wrestrict overlap inside the standard
// library's operator+(const char *, std::string &&): a copy of 2^63 bytes at
// offset -3, which no string here can reach. Silenced for this function and GCC only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
std::string quoted(std::string_view text) { return "'" + shortened(text) + "'"; }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace

std::string not_a_valid_integer(std::string_view text) { return quoted(text) + " is not a valid integer value"; }

std::string too_many_years(std::string_view text) {
    return quoted(text) + " is too many years: the last year must not pass " + std::to_string(INT32_MAX);
}

std::string not_a_valid_floating_point(std::string_view text) {
    return quoted(text) + " is not a valid floating point value";
}

}  // namespace messages
