#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "number_text/decimal_separator.h"
#include "number_text/two_decimal_text.h"
#include "projection/run_inputs.h"

namespace projection {

struct ChartPoint {
    double x;  // the year
    double y;  // the sum rounded to a double
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// One run of the projection, held compactly: the sums of the years in which
// the sum still moved, and the one sum every later year repeats. Row texts are
// written only when asked for, so a table of two billion rows costs no more
// than the years it took the sum to settle.
//
// The table: row 0 the header ("Год", "Сумма"), row 1 the base year 2011 with
// the start sum, row k + 1 the year 2011 + k with the sum after k years.
// Ex: sum 100, 3 years, rate 10, inflation 5, on -> sums 100,00 105,00 110,25 115,76; 3 points.
class Projection {
public:
    static Projection compute(const FieldTexts& fields, number_text::DecimalSeparator separator);

    // The message of the error that stopped the run, if one did.
    const std::optional<std::string>& failure() const { return failure_; }
    // False when the run stopped before changing anything: its table and chart stay as they were.
    bool started() const { return started_; }

    // year count + 2; 1 or less for a negative year count.
    std::int64_t row_count() const { return std::int64_t{years_} + 2; }
    // Rows 0 .. written_rows() - 1 hold texts; the rest stay empty after a failure.
    std::int64_t written_rows() const { return started_ && years_ >= 0 ? std::int64_t{last_year_} + 2 : 0; }
    std::string year_text(std::int64_t row) const;
    number_text::SumText sum_text(std::int64_t row) const;

    // The chart's points; a run that completes with a single point shows none.
    std::int64_t point_count() const;
    ChartPoint point(std::int64_t index) const;

    // The sum after `year` years (0 for the start sum), for year <= last written year.
    long double sum_after(std::int32_t year) const;

    // Whatever the year count, only the years up to the one where the sum settled are stored.
    std::size_t stored_sums() const { return sums_.size(); }

private:
    std::optional<std::string> failure_;
    bool started_ = false;
    std::int32_t years_ = 0;
    std::int32_t last_year_ = 0;       // the last year whose row was written
    std::int64_t points_ = 0;          // years 1 .. points_ have a point
    bool completed_ = false;
    std::vector<long double> sums_;    // sums_[k] is the sum after k years, up to the year it settled
    number_text::DecimalSeparator separator_;
};

}  // namespace projection
