#pragma once

#include <string_view>

#include "decimal_separator.h"
#include "extended.h"

namespace number_text {

struct DecimalReading {
    enum class Status {
        readable,   // value holds the number (0 when it is too small for the extended range)
        malformed,  // the text does not have the form of a number; value is meaningless
        overflow,   // the form is right but the number is beyond the extended range; value is ±infinity
    };
    Status status;
    Extended value;

    bool readable() const { return status == Status::readable; }
};

// Leading spaces, an optional sign, digits with at most one separator (either
// side may be empty, not both), an optional exponent (E or e, an optional
// sign, digits while the exponent read so far is below 500), trailing spaces.
// The digits are accumulated as value * 10 + digit, each step rounded to
// nearest in extended precision, then scaled once by 10^(exponent - fraction
// digits) through scale_by_power_of_ten. A text that accumulation cannot
// hold (its value passes the extended range, or the power is below 10^-5119,
// which the scaling takes for 0) reads as its own value rounded once to the
// nearest extended value: thousands of digits read as the number they spell.
// The result does not depend on the caller's floating-point environment.
// Ex (separator ','): "10000,5" -> 10000.5;  "," -> 0;  "1E" -> 1;  "1e3" -> 1000
//     "0," followed by 5,200 ones -> 0.111...;  "1" followed by 5,000 zeros, "E-4990" -> 1e10
//     "1,2,3" -> malformed;  "" -> malformed;  "1E5000" -> malformed;  "1E4999" -> overflow
DecimalReading read_decimal(std::string_view text, DecimalSeparator separator);

}  // namespace number_text
