#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "number_text/decimal_separator.h"
#include "number_text/extended_environment.h"
#include "number_text/two_decimal_text.h"
#include "plot/point.h"
#include "projection/kept_sums.h"
#include "projection/run_inputs.h"

namespace projection {

// A year and its sum rounded to a double: the chart's own point, so that a
// run writes its points where the chart keeps them.
using ChartPoint = plot::Point;

// Where a run puts its chart points as it computes them, a stretch of years
// at a time: straight into space the sink gives, so that a chart needs no
// second pass over the years (Projection::for_each_point) and no point is
// copied on its way there.
class PointSink {
public:
    // Space for up to `count` points, asked for before each stretch.
    virtual std::span<ChartPoint> room(std::size_t count) = 0;
    // The stretch wrote the first `count` points of that space, in order;
    // its lowest and highest y are at `lowest` and `highest`, each the first
    // of equal values (0 and 0 when it wrote none). Found in the run's loop,
    // where they cost nothing, so that a chart need not read the points again.
    virtual void written(std::size_t count, std::size_t lowest, std::size_t highest) = 0;

protected:
    ~PointSink() = default;
};

// One run of the projection, held compactly. The run computes every year until
// the sum settles (once a year repeats the year before, every later year does
// too), keeping the sum of every 32nd year; any other year's sum is computed
// again from the kept one before it, bit for bit the same. Row texts are
// written only when asked for, so a table of two billion rows costs no more
// than the years it took the sum to settle, and under 32 bytes for each 32 of those.
//
// The table: row 0 the header ("Год", "Сумма"), row 1 the base year 2011 with
// the start sum, row k + 1 the year 2011 + k with the sum after k years.
// Ex: sum 100, 3 years, rate 10, inflation 5, on -> sums 100,00 105,00 110,25 115,76; 3 points.
class Projection {
public:
    // How the run's rows and points are asked for afterwards: in any order (the
    // window's table scrolls anywhere), or once from the start (mirtal-table's
    // stream), which needs no kept sum but the start sum, however long the run.
    enum class Access { any_order, once_in_order };

    // on_points, when given, takes the chart points in order as the run
    // computes them; a run that completes with a single point hands it over
    // all the same. It is asked for room only once the run has started.
    static Projection compute(const FieldTexts &fields, number_text::DecimalSeparator separator,
                              Access access = Access::any_order, PointSink *on_points = nullptr);

    // The message of the error that stopped the run, if one did.
    const std::optional<std::string> &failure() const { return failure_; }
    // False when the run stopped before changing anything: its table and chart stay as they were.
    bool started() const { return started_; }

    // year count + 2; 1 or less for a negative year count.
    std::int64_t row_count() const { return std::int64_t{years_} + 2; }
    // A table without room for its header row and the base year's row is refused,
    // in the words of the grid that would hold it.
    std::optional<std::string_view> table_refusal() const;
    // Rows 0 .. written_rows() - 1 hold texts; the rest stay empty after a failure.
    std::int64_t written_rows() const { return started_ && years_ >= 0 ? std::int64_t{last_year_} + 2 : 0; }
    std::string year_text(std::int64_t row) const;
    number_text::SumText sum_text(std::int64_t row) const;

    // The chart's points; a run that completes with a single point shows none.
    std::int64_t point_count() const;
    ChartPoint point(std::int64_t index) const;

    // The sum after `year` years (0 for the start sum), for year <= last written year.
    Extended sum_after(std::int32_t year) const;

    // Every point in order, faster than asking point() for each. This walk and
    // for_each_row's stop early where their callback answers false (a reader
    // that has gone); a callback that answers nothing sees them through.
    template <typename OnPoint>
    void for_each_point(OnPoint &&on_point) const;

    // The written rows from first_row to last_row, in order, as
    // on_row(std::string_view year_text, std::string_view sum_text); each year's
    // sum computed once from the one before it, a settled sum's text written once.
    template <typename OnRow>
    void for_each_row(std::int64_t first_row, std::int64_t last_row, OnRow &&on_row) const;

    // The years the run computed: up to the one whose sum repeated the year
    // before's, the one it stopped at, or the last.
    std::int32_t computed_years() const { return computed_years_; }
    std::size_t stored_bytes() const { return kept_sums_.stored_bytes(); }

    // Every keep_every-th year's sum is kept: sum_after answers those at once.
    static constexpr std::int32_t keep_every = 32;
    const YearlyRates &rates() const { return rates_; }

private:
    std::optional<std::string> failure_;
    bool started_ = false;
    std::int32_t years_ = 0;
    std::int32_t last_year_ = 0;  // the last year whose row was written
    std::int64_t points_ = 0;     // years 1 .. points_ have a point
    bool completed_ = false;
    std::int32_t computed_years_ = 0;
    Extended last_sum_ = 0;  // the sum after computed_years_ years, repeated by every later year
    YearlyRates rates_{};
    KeptSums kept_sums_;  // kept_sums_[i] is the sum after i * keep_every years
    number_text::DecimalSeparator separator_;
};

// Calls callback(arguments...); false when it answers false.
template <typename Callback, typename... Arguments>
bool goes_on(Callback &callback, Arguments &&...arguments) {
    if constexpr (std::is_same_v<std::invoke_result_t<Callback &, Arguments...>, bool>) {
        return callback(std::forward<Arguments>(arguments)...);
    } else {
        callback(std::forward<Arguments>(arguments)...);
        return true;
    }
}

template <typename OnPoint>
void Projection::for_each_point(OnPoint &&on_point) const {
    const std::int64_t count = point_count();
    if (count == 0) return;
    number_text::in_extended_environment([&] {
        Extended sum = kept_sums_[0];
        for (std::int64_t i = 0; i < count; ++i) {
            sum = next_year_sum(sum, rates_);
            if (!goes_on(on_point, ChartPoint{static_cast<double>(base_year + i + 1), chart_y(sum)})) return;
        }
    });
}

template <typename OnRow>
void Projection::for_each_row(std::int64_t first_row, std::int64_t last_row, OnRow &&on_row) const {
    first_row = std::max<std::int64_t>(first_row, 0);
    last_row = std::min(last_row, written_rows() - 1);
    if (first_row > last_row) return;
    std::int64_t row = first_row;
    if (row == 0) {
        if (!goes_on(on_row, year_header, sum_header) || row++ == last_row) return;
    }
    char year_text[12];
    bool going = true;
    const auto write = [&](std::int64_t year, std::string_view sum_text) {
        const auto end = std::to_chars(year_text, year_text + sizeof year_text, base_year + year).ptr;
        return going = goes_on(on_row, std::string_view(year_text, static_cast<std::size_t>(end - year_text)), sum_text);
    };
    // Years the run computed, each from the one before, from the last kept sum at or before the first.
    const std::int64_t last_computed = std::min<std::int64_t>(last_row - 1, computed_years_);
    if (row - 1 <= last_computed) {
        number_text::in_extended_environment([&] {
            std::int64_t year =
                std::min<std::int64_t>((row - 1) / keep_every, std::ssize(kept_sums_) - 1) * keep_every;
            Extended sum = kept_sums_[static_cast<std::size_t>(year / keep_every)];
            for (;; ++year) {
                if (year >= row - 1 && !write(year, number_text::two_decimal_text(sum, separator_).view())) return;
                if (year == last_computed) break;
                sum = next_year_sum(sum, rates_);
            }
        });
        if (!going) return;
        row = last_computed + 2;
    }
    // The settled years after them, which all repeat the last computed sum.
    if (row > last_row) return;
    const number_text::SumText settled = number_text::two_decimal_text(last_sum_, separator_);
    while (row <= last_row && write(row - 1, settled.view())) ++row;
}

}  // namespace projection
