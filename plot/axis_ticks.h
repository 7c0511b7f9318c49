#pragma once

// Where a chart axis puts its ticks and what their labels say. Plain C++, in
// doubles with their ends checked: an axis over doubles must neither overflow
// (the span of -1.7E308..1.7E308 is no double) nor lose its ticks in a span of
// a few denormals (4.9E-324 apart), whose round steps (1E-323) are no normal
// double either: values are scaled by powers of ten in two halves.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plot {

// A tick's value, exactly as its label writes it: digits * 10^exponent.
// Ex: {15, 24} is 1.5E25;  {-25, -1} is -2.5;  {0, 3} is 0
struct TickValue {
    std::int64_t digits;
    int exponent;
    double value() const;  // rounded; for placing the tick, never for its text
};

// Ticks at the multiples of one round step (1, 2 or 5 times a power of ten)
// that lie in [low, high], the step the round one nearest to (high - low) /
// wanted, so that there are from about 2/3 to 3/2 of `wanted` of them; steps
// below 10^least_exponent are not taken (0 for years: whole numbers).
// low and high must be finite with low < high, else there are none; from two
// ticks on they always increase: in a span of a few doubles, only the ticks
// that fall on distinct doubles are kept, and their step may be no round one.
// Ex: (0, 1.6E25, 4) -> 0, 5E24, 1E25, 1,5E25;  (2012, 3011, 5) -> 2200, 2400, .., 3000
std::vector<TickValue> round_ticks(double low, double high, int wanted, int least_exponent = -400);

// The ticks of a logarithmic axis over [10^low_exponent, 10^high_exponent]:
// powers of ten at a round step of exponents when the range covers at least
// about two decades, else round_ticks of the values themselves.
// Ex: (4, 25.2, 5) -> 1E5, 1E10, 1E15, 1E20, 1E25
std::vector<TickValue> logarithmic_ticks(double low_exponent, double high_exponent, int wanted);

// The ticks' labels, short, in the table's own conventions: the locale's
// decimal separator, no group separators, and when one of them reaches 10^6
// or one other than 0 falls below 10^-3, all in the table's exponent form
// (a mantissa of as many digits as the tick has, "E", the exponent).
// Ex (','): {0, 25E-1, 5} -> "0", "2,5", "5";  {0, 5E24, 15E24} -> "0", "5E24", "1,5E25";
//     {-5E-324} -> "-5E-324";  {5E5, 1E6} -> "5E5", "1E6"
// Years stay whole numbers: `whole` writes every value plainly ({2147483647} -> "2147483647").
std::vector<std::string> tick_labels(const std::vector<TickValue> &ticks, std::string_view separator,
                                     bool whole = false);

}  // namespace plot
