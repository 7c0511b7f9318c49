#pragma once

// The program's texts between its layers, which write UTF-8, and Qt's QString.

#include <QString>

#include <string>
#include <string_view>

#include "number_text/visible_text.h"

// Ex: qstring_of("10000,00") -> "10000,00" as a QString
inline QString qstring_of(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A typed or pasted text as the readings take it: as it shows, without the
// invisible format characters a paste may bring (number_text/visible_text.h).
// Ex: "\u200F100\u200E" -> "100"
inline std::string text_read(const QString &typed) { return number_text::visible_text(typed.toStdString()); }
