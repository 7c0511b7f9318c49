#include "decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

namespace number_text {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 character at the front of text, or 0.
std::size_t first_character_length(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80                   ? 1
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xF0 && lead < 0xF5 ? 4
                                                       : 0;
    if (length == 0 || text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!is_continuation(static_cast<unsigned char>(text[i]))) return 0;
    // Reject overlong forms, surrogates and code points past U+10FFFF.
    const auto second = static_cast<unsigned char>(length > 1 ? text[1] : 0);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

}  // namespace

DecimalSeparator DecimalSeparator::first_character_of(std::string_view text, char fallback) {
    const std::size_t length = first_character_length(text);
    if (length == 0) return DecimalSeparator(fallback);
    DecimalSeparator separator;
    for (std::size_t i = 0; i < length; ++i) separator.bytes_[i] = text[i];
    separator.size_ = static_cast<std::uint8_t>(length);
    return separator;
}

DecimalSeparator locale_decimal_separator() {
    // A locale object of our own leaves the process's C locale (which the
    // window's toolkit sets) alone.
    const locale_t locale = newlocale(LC_NUMERIC_MASK, "", locale_t{});
    if (locale == locale_t{}) return DecimalSeparator('.');
    const DecimalSeparator separator = DecimalSeparator::first_character_of(nl_langinfo_l(RADIXCHAR, locale));
    freelocale(locale);
    return separator;
}

}  // namespace number_text
