/*
 * Writes a 32-bit integer as decimal text in a buffer no value can overflow.
 */
#include "integer_text.h"

#include <charconv>

namespace number_text {

std::string integer_text(std::int32_t value) {
    char digits[11];  // "-2147483648"
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

}  // namespace number_text
