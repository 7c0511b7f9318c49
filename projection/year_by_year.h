#pragma once

#include <cmath>
#include <cstdint>

#include "projection/table_layout.h"

namespace projection {

// From this magnitude on, a sum rounded to a double is infinite: 2^1024 - 2^970
// is half an ulp past the largest double, and a tie rounds to the even 2^1024.
inline constexpr long double first_sum_beyond_double = 0x1.fffffffffffff8p+1023L;

struct YearlyRates {
    long double rate;       // percent a year
    long double inflation;  // percent a year, taken off in the same step when on
    bool inflation_on;
};

// One year's compounding, operation by operation in this order, each an x87
// extended operation rounded to nearest (the caller holds ExtendedEnvironment):
//   on:  a = s * inflation; a = a / 100; b = s - a; c = s * rate; c = c / 100; s = b + c
//   off: c = s * rate; c = c / 100; s = c + s
inline long double next_year_sum(long double s, const YearlyRates& rates) {
    long double c = s * rates.rate;
    c = c / 100;
    if (!rates.inflation_on) return c + s;
    long double a = s * rates.inflation;
    a = a / 100;
    const long double b = s - a;
    return b + c;
}

struct YearsEnd {
    enum class Kind {
        completed,  // every year was computed
        settled,    // last_year's sum equals the year before's: every later year repeats it, with no point
        overflow,   // "Floating point overflow": a sum or its chart point left the range
    };
    Kind kind;
    std::int32_t last_year;  // the last year whose row is written; 0 when only the base row is
};

// Computes years 1, 2, ... of a run and calls on_year(year, sum, adds_point)
// for each year whose row is written, stopping after the last year, at the
// first year whose sum equals the year before's (the rates never change, so
// the sum never moves again), or at an overflow:
// - a sum that overflows the extended range stops the run before its row;
// - a sum whose chart point would overflow a double gets its row, no point, and stops the run.
// A year adds a chart point when its sum differs from the year before's,
// with 0 standing before the first year; so the points are always years 1..P.
template <typename OnYear>
YearsEnd compute_years(long double start_sum, std::int32_t years, const YearlyRates& rates, OnYear&& on_year) {
    long double previous = start_sum;
    for (std::int32_t year = 1; year <= years; ++year) {
        const long double sum = next_year_sum(previous, rates);
        if (!(std::fabs(sum) <= __LDBL_MAX__)) return {YearsEnd::Kind::overflow, year - 1};
        const bool moved = sum != (year == 1 ? 0.0L : previous);
        const bool point_overflows = moved && std::fabs(sum) >= first_sum_beyond_double;
        on_year(year, sum, moved && !point_overflows);
        if (point_overflows) return {YearsEnd::Kind::overflow, year};
        if (sum == previous) return {YearsEnd::Kind::settled, year};
        previous = sum;
    }
    return {YearsEnd::Kind::completed, years < 0 ? 0 : years};
}

}  // namespace projection
