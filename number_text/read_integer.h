#pragma once

#include <cstdint>
#include <string_view>

namespace number_text {

struct IntegerReading {
    bool readable;
    std::int32_t value;  // 0 whenever the text is unreadable

    friend bool operator==(const IntegerReading &, const IntegerReading &) = default;
};

// Leading spaces, an optional sign, then decimal digits to the end of the
// text, within the 32-bit signed range. Nothing else: no trailing space, no
// separator, no hexadecimal form.
// Ex: read_integer(" 12") -> {true, 12};  read_integer("12 ") -> {false, 0}
//     read_integer("+5") -> {true, 5};    read_integer("2147483648") -> {false, 0}
//     read_integer("") -> {false, 0}
IntegerReading read_integer(std::string_view text);

}  // namespace number_text
