#pragma once

#include <string>
#include <string_view>

namespace messages {

// The text an error report shows for an exception's message: a full stop is
// appended when the last byte sorts after '.', so a message ending in a
// letter, a digit or any UTF-8 character gets one, and one ending in '.', '!'
// or ')' does not.
// Ex: "Сумма не задана" -> "Сумма не задана.";  "Готово." -> "Готово.";
//     "Ошибка (код 5)" -> "Ошибка (код 5)";  "" -> ""
inline std::string error_report_text(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
    return text;
}

}  // namespace messages
