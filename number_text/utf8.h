#pragma once

#include <cstddef>
#include <string_view>

namespace number_text {

// The well-formed UTF-8 character at the front of a text: its code point and
// its length in bytes. Length 0 when the text is empty or does not begin with
// one (a stray continuation byte, an overlong form, a surrogate, a code point
// past U+10FFFF, a character cut short).
// Ex: "ж1" -> {U+0436, 2};  "1" -> {U+0031, 1};  "\xFF" -> {0, 0};  "\xD0" -> {0, 0}
struct Utf8Character {
    char32_t code_point;
    std::size_t length;
};
Utf8Character first_utf8_character(std::string_view text);

}  // namespace number_text
