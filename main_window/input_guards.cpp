// The fields' key filters and percent corrections (input_guards.h).

#include "main_window/input_guards.h"

#include "components/controls/tedit.h"
#include "main_window/qt_text.h"
#include "number_text/read_integer.h"

namespace {

bool is_digit(char32_t key) { return key >= U'0' && key <= U'9'; }
constexpr char32_t backspace = 8;

}  // namespace

char32_t number_key(char32_t key, number_text::DecimalSeparator separator) {
    // Only the separator's first code point counts; an empty text would give the comma.
    const auto typed = static_cast<char32_t>(qstring_of(separator.text()).toUcs4().value(0, U','));
    // Swapped before the test below, which would otherwise refuse a comma wherever the separator
    // is another character.
    if (key == U',') key = typed;
    return is_digit(key) || key == backspace || key == typed ? key : 0;
}

char32_t digit_key(char32_t key) { return is_digit(key) || key == backspace ? key : 0; }

// The fallback is written unchecked, so it must itself read as 1 to 100. The upper bound is
// uneven: 100 stays, 101 becomes 99.
void correct_percent(TEdit &field, const char *fallback) {
    const auto reading = number_text::read_integer(text_read(field.Text()));
    if (!reading.readable)
        field.setText(QString::fromUtf8(fallback));
    else if (reading.value < 1)
        field.setText(QStringLiteral("1"));
    else if (reading.value > 100)
        field.setText(QStringLiteral("99"));
}
