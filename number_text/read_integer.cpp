/*
 * Parses a signed 32-bit integer in one pass, stopping at the first character that breaks the form
 * or range.
 */
#include "read_integer.h"

namespace number_text {

IntegerReading read_integer(std::string_view text) {
    constexpr IntegerReading unreadable{false, 0};
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return unreadable;

    const std::int64_t limit = negative ? 2147483648 : 2147483647;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return unreadable;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so magnitude stays below 2^35 and cannot overflow 64 bits,
        // however long the text.
        if (magnitude > limit) return unreadable;
    }
    return {true, static_cast<std::int32_t>(negative ? -magnitude : magnitude)};
}

}  // namespace number_text
