#pragma once

#include <cstdint>
#include <string_view>

namespace number_text {

// The one character that separates whole and fractional digits, as UTF-8.
// Ex: DecimalSeparator(',').text() -> ","
class DecimalSeparator {
public:
    constexpr DecimalSeparator(char ascii = '.') : bytes_{ascii, 0, 0, 0}, size_(1) {}

    // The first character of a UTF-8 text; the fallback when the text is
    // empty or does not begin with a well-formed character.
    // Ex: first_character_of("٫x") -> "٫";  first_character_of("") -> "."
    //     first_character_of("\xFF") -> "." (not UTF-8)
    static DecimalSeparator first_character_of(std::string_view text, char fallback = '.');

    constexpr std::string_view text() const { return {bytes_, size_}; }
    friend constexpr bool operator==(const DecimalSeparator &, const DecimalSeparator &) = default;

private:
    char bytes_[4];
    std::uint8_t size_;
};

// The separator of the user's numeric locale (LC_NUMERIC and LANG as the
// environment gives them), read without touching the process's C locale;
// the full stop when the locale cannot be read.
DecimalSeparator locale_decimal_separator();

}  // namespace number_text
