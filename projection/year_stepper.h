#pragma once

#include <cstdint>

#include "number_text/extended.h"
#include "projection/table_layout.h"

namespace projection {

using number_text::Extended;

// From this magnitude on, a sum rounded to a double is infinite: 2^1024 - 2^970
// is half an ulp past the largest double, and a tie rounds to the even 2^1024.
inline constexpr Extended first_sum_beyond_double = number_text::exact_extended(0x3FFFFFFFFFFFFF, 1023 - 53);

// Half the least double: sums of at most this magnitude round to a zero double.
inline constexpr Extended half_least_double = number_text::exact_extended(1, -1075);

// A sum as its chart point's y: rounded to the nearest double. Sums of at most
// 2^-1075, half the least double, round to zero; they are answered without the
// conversion, which takes the hardware's slow path for every one of the
// hundreds of thousands of tiny sums a shrinking run ends with.
// Runs inside number_text::in_extended_environment (round to nearest).
inline double chart_y(Extended sum) {
    if (number_text::fabs(sum) <= half_least_double) return number_text::signbit(sum) ? -0.0 : 0.0;
    return static_cast<double>(sum);
}

struct YearlyRates {
    Extended rate;       // percent a year
    Extended inflation;  // percent a year, taken off in the same step when on
    bool inflation_on;
};

// One year's compounding, operation by operation in this order, each an x87
// extended operation rounded to nearest (inside number_text::in_extended_environment):
//   on:  a = s * inflation; a = a / 100; b = s - a; c = s * rate; c = c / 100; s = b + c
//   off: c = s * rate; c = c / 100; s = c + s
inline Extended next_year_sum(Extended s, const YearlyRates &rates) {
    Extended c = s * rates.rate;
    c = c / 100;
    if (!rates.inflation_on) return c + s;
    Extended a = s * rates.inflation;
    a = a / 100;
    const Extended b = s - a;
    return b + c;
}

// Steps one run through its years, in stretches. A year whose sum moved and
// fits a double is the common case and runs in a tight loop; anything else
// (the first year, a repeated sum, an overflow) ends the stretch:
// - a sum that overflows the extended range stops the run before its row;
// - a sum whose chart point would overflow a double gets its row, no point, and stops the run;
// - a sum equal to the year before's ends the run as settled: the rates never
//   change, so every later year repeats it, with no point.
// A year adds a chart point when its sum differs from the year before's, with
// 0 standing before the first year; so the points are always years 1..points().
class YearStepper {
public:
    enum class End {
        running,
        completed,  // every year was computed
        settled,    // year()'s sum equals the year before's, and so does every later year's
        overflow,   // "Floating point overflow"
    };

    YearStepper(Extended start_sum, std::int32_t years, const YearlyRates &rates)
        : rates_(rates), years_(years < 0 ? 0 : years), sum_(start_sum) {
        if (years_ == 0) end_ = End::completed;
    }

    // Computes years until `last` has its row, or the run ends, calling
    // on_point(year, sum) for each year that adds a chart point, as it goes.
    // Runs inside number_text::in_extended_environment.
    struct NoPoints {
        void operator()(std::int32_t, Extended) const {}
    };
    template <typename OnPoint = NoPoints>
    void advance_to(std::int32_t last, OnPoint &&on_point = {});

    End end() const { return end_; }
    bool ended() const { return end_ != End::running; }
    // The last year whose row is written (0: only the base row), and its sum.
    std::int32_t year() const { return year_; }
    Extended sum() const { return sum_; }
    // Years 1..points() have chart points.
    std::int64_t points() const { return points_; }

private:
    YearlyRates rates_;
    std::int32_t years_;
    std::int32_t year_ = 0;
    Extended sum_;
    std::int64_t points_ = 0;
    End end_ = End::running;
};

template <typename OnPoint>
inline void YearStepper::advance_to(std::int32_t last, OnPoint &&on_point) {
    if (ended()) return;
    const std::int32_t stop = last < years_ ? last : years_;
    // Locals, so that the sum stays in a register through the common years.
    Extended previous = sum_;
    std::int32_t year = year_;
    std::int64_t points = points_;
    while (year < stop) {
        const Extended sum = next_year_sum(previous, rates_);
        if (number_text::fabs(sum) < first_sum_beyond_double && sum != previous && year != 0) {
            previous = sum;
            ++year;
            ++points;
            on_point(year, sum);
            continue;
        }
        if (!(number_text::fabs(sum) <= number_text::largest_extended)) {
            end_ = End::overflow;
            break;
        }
        ++year;
        const bool moved = sum != (year == 1 ? Extended(0) : previous);
        const bool repeated = sum == previous;
        previous = sum;
        if (moved && number_text::fabs(sum) >= first_sum_beyond_double) {
            end_ = End::overflow;
            break;
        }
        points += moved;
        if (moved) on_point(year, sum);
        if (repeated) {
            end_ = End::settled;
            break;
        }
    }
    year_ = year;
    sum_ = previous;
    points_ = points;
    if (end_ == End::running && year_ == years_) end_ = End::completed;
}

}  // namespace projection
