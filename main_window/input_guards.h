#pragma once

// What the window's fields let be typed into them and hold.

#include "number_text/decimal_separator.h"

class TEdit;

// The key filters: the key a field takes for the one typed, 0 to refuse it.
// The start sum and the percent fields take digits, Backspace and the decimal
// separator the sum is read with: under a comma locale the comma alone,
// elsewhere the locale's own, which a typed comma becomes.
// Ex: under a full-stop locale: U',' -> U'.';  U'5' -> U'5';  U'x' -> 0
char32_t number_key(char32_t key, number_text::DecimalSeparator separator);
// The years field: digits and Backspace.
// Ex: U'7' -> U'7';  U'-' -> 0
char32_t digit_key(char32_t key);

// A percent field holds a whole number from 1 to 100; anything else is
// rewritten at once: unreadable to the field's fallback, too small to 1, too
// large to 99. The new text is itself a change and passes unaltered.
// Ex: "0" -> "1";  "250" -> "99";  "" -> fallback
void correct_percent(TEdit &field, const char *fallback);
