/*
 * Decodes one character by sizing it from its lead byte, gathering six bits from each further
 * byte, and then refusing the ill-formed ranges that only the second byte reveals.
 */
#include "utf8.h"

namespace number_text {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

Utf8Character first_utf8_character(std::string_view text) {
    constexpr Utf8Character none{0, 0};
    if (text.empty()) return none;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1};
    // C0 and C1 could only begin overlong forms of ASCII, and F5 upwards only code points past
    // U+10FFFF, so they get 0 like stray continuation bytes.
    const std::size_t length = lead >= 0xC2 && lead < 0xE0   ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || text.size() < length) return none;
    // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3, 4. Ex: D0 B6 ->
    // 0x10, then 0x10 << 6 | 0x36 = 0x436.
    char32_t code_point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!is_continuation(byte)) return none;
        code_point = code_point << 6 | (byte & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    const auto second = static_cast<unsigned char>(text[1]);
    // In order: below U+0800, U+D800..U+DFFF, below U+10000, from U+110000 on.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return none;
    return {code_point, length};
}

}  // namespace number_text
