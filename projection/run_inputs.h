#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "number_text/decimal_separator.h"
#include "projection/year_stepper.h"

namespace projection {

// What the user typed: the four field texts and the inflation switch.
struct FieldTexts {
    std::string_view start_sum;
    std::string_view years;
    std::string_view rate;
    std::string_view inflation;
    bool inflation_on = true;
};

struct RunInputs {
    Extended start_sum;
    std::int32_t years;  // may be negative: the table then refuses its header row
    YearlyRates rates;
};

// The inputs, or the message of a run that stops before it changes anything.
struct InputsReading {
    std::optional<RunInputs> inputs;
    std::string failure;
};

// Reads the fields in the window's order: start sum, years, rate, inflation.
// - An unreadable start sum counts as 0; one beyond the extended range stops the run
//   with "Floating point overflow".
// - An empty or space-only years text counts as 0; any other text that is not a whole number
//   from -2147483648 to 2147481636 stops the run (the year labels must fit).
// - A rate or inflation that is not a decimal number stops the run; one beyond
//   the extended range stops it with "Floating point overflow".
// Ex: {"100", "3", "10", "5"} -> {100, 3, {10, 5, on}};  {"", "", "1", "1"} -> {0, 0, ...}
//     {"1", "99999999999", ...} -> "'99999999999' is not a valid integer value"
InputsReading read_run_inputs(const FieldTexts &fields, number_text::DecimalSeparator separator);

}  // namespace projection
