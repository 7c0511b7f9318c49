#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "decimal_separator.h"
#include "extended.h"

namespace number_text {

// A sum as the table shows it, held without a heap allocation. Its capacity
// holds every text two_decimal_text writes; an append past it is a fault that
// debug builds stop on.
class SumText {
public:
    // sign + 18 digits + a 4-byte separator + 2 decimals; the exponent form is
    // at most sign + 15 digits + separator + "E" + 4 exponent digits.
    static constexpr std::size_t capacity = 25;

    std::string_view view() const { return {chars_, size_}; }
    std::string str() const { return std::string(view()); }
    void append(char c) {
        assert(size_ < capacity);
        chars_[size_++] = c;
    }
    void append(std::string_view text) {
        assert(text.size() <= capacity - size_);
        std::memcpy(chars_ + size_, text.data(), text.size());
        size_ = static_cast<std::uint8_t>(size_ + text.size());
    }

private:
    char chars_[capacity];
    std::uint8_t size_ = 0;
};

// The value with two decimals, rounded half up on its 18-significant-digit
// form (which may differ in its last digit from the exactly rounded one);
// from 10^18 on, the exponent form with at most 15 significant digits.
// The result does not depend on the caller's floating-point environment.
// Ex (separator ','): 0.125 -> "0,13";  2.675L -> "2,68";  -0.004 -> "0,00";  -0.006 -> "-0,01"
//     1e18 -> "1E18";  1.5e25 -> "1,5E25";  infinity -> "INF";  -NaN -> "-NAN"
SumText two_decimal_text(Extended value, DecimalSeparator separator);

}  // namespace number_text
