#pragma once

// Texts the window and the command-line tool share. Plain C++: the tool has no Qt.

#include <string>
#include <string_view>

namespace components {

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

// What a grid says when asked for as many header rows as it has rows or more.
inline constexpr std::string_view fixed_rows_refusal = "Fixed row count must be less than row count";

}  // namespace components
