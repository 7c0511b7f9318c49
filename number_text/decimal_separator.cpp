#include "decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

#include "utf8.h"

namespace number_text {

DecimalSeparator DecimalSeparator::first_character_of(std::string_view text, char fallback) {
    const std::size_t length = first_utf8_character(text).length;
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
