#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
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

    // The same rows one at a time, as the caller asks for them: so that several
    // runs can be walked side by side, a row of each at a time.
    class RowWalk;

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

// Ex: sum 100, 3 years, rate 10, inflation 5, on, rows 2 to 9 ->
//     next() true: "2012" "105,00";  true: "2013" "110,25";  true: "2014" "115,76";  false
class Projection::RowWalk {
public:
    RowWalk(const Projection &run, std::int64_t first_row, std::int64_t last_row)
        : run_(&run),
          row_(std::max<std::int64_t>(first_row, 0)),
          last_row_(std::min(last_row, run.written_rows() - 1)),
          last_computed_row_(std::int64_t{run.computed_years_} + 1) {
        if (row_ > last_row_) return;
        // Each computed year's sum from the one before, from the last kept sum at or before the first.
        const std::int64_t kept = std::min<std::int64_t>(std::max<std::int64_t>(row_ - 1, 0) / keep_every,
                                                         std::ssize(run.kept_sums_) - 1);
        year_ = kept * keep_every;
        sum_ = run.kept_sums_[static_cast<std::size_t>(kept)];
    }

    // Moves to the next row; false once past the last. Runs inside
    // number_text::in_extended_environment, which a walk of many rows enters once.
    // Inlined into each walk's loop, where a call a row would cost a tenth of a flat table's time.
    [[gnu::always_inline]] bool next() {
        if (row_ > last_row_) return false;
        const std::int64_t row = row_++;
        const std::int64_t year = row - 1;
        if (row > last_computed_row_) {
            // The settled years all repeat the last computed sum: its text is written once.
            if (!settled_) sum_text_ = number_text::two_decimal_text(run_->last_sum_, run_->separator_);
            settled_ = true;
        } else if (row == 0) {
            year_size_ = year_header.copy(year_text_, sizeof year_text_);
            sum_text_ = {};
            sum_text_.append(sum_header);
            return true;
        } else {
            for (; year_ < year; ++year_) sum_ = next_year_sum(sum_, run_->rates_);
            // Written in place: a copy, read just after its bytes were stored one by one, stalls every row.
            static_assert(std::is_trivially_destructible_v<number_text::SumText>);
            ::new (&sum_text_) number_text::SumText(number_text::two_decimal_text(sum_, run_->separator_));
        }
        if (counting_years_) {
            count_up_year_text();
        } else {
            year_size_ = static_cast<std::size_t>(
                std::to_chars(year_text_, year_text_ + sizeof year_text_, base_year + year).ptr - year_text_);
            counting_years_ = true;
        }
        return true;
    }

    // The row's texts, until the next call of next().
    std::string_view year_text() const { return {year_text_, year_size_}; }
    std::string_view sum_text() const { return sum_text_.view(); }

private:
    // The year after the one year_text_ holds, counted up a digit at a time:
    // a fraction of the time of writing its ten digits anew.
    void count_up_year_text() {
        std::size_t digit = year_size_;
        while (digit > 0 && year_text_[digit - 1] == '9') year_text_[--digit] = '0';
        if (digit > 0) {
            ++year_text_[digit - 1];
        } else {
            std::memmove(year_text_ + 1, year_text_, year_size_++);
            year_text_[0] = '1';
        }
    }

    const Projection *run_;
    std::int64_t row_;  // the row next() moves to
    std::int64_t last_row_;
    std::int64_t last_computed_row_;  // the settled years' rows follow it
    std::int64_t year_ = 0;  // sum_ is the sum after year_ years
    Extended sum_ = 0;
    bool settled_ = false;  // sum_text_ holds the settled sum's text
    char year_text_[12];    // the header's 6 bytes, or a year's at most 10 digits
    bool counting_years_ = false;  // year_text_ holds the year before's digits
    std::size_t year_size_ = 0;
    number_text::SumText sum_text_;
};

// Rows first_row..last_row of several runs side by side, a row of each run at
// a time, as long as some run has the row: its year, and each run's sum, empty
// past the run's stop. The runs are of one table: a row's year is the same in each.
// Ex: runs stopping after rows 3 and 5, rows 2 to 9 -> rows 2, 3, 4, 5; run 0's sums empty in rows 4 and 5
class RowsSideBySide {
public:
    RowsSideBySide(std::span<const Projection *const> runs, std::int64_t first_row, std::int64_t last_row)
        : row_(std::max<std::int64_t>(first_row, 0) - 1), has_row_(runs.size()) {
        walks_.reserve(runs.size());
        for (const Projection *run : runs) walks_.emplace_back(*run, first_row, last_row);
    }

    // Moves to the next row; false once no run has it. Runs inside number_text::in_extended_environment.
    bool next() {
        bool any = false;
        year_ = {};
        for (std::size_t i = 0; i < walks_.size(); ++i) {
            has_row_[i] = walks_[i].next();
            if (has_row_[i] && !any) year_ = walks_[i].year_text();
            any = any || has_row_[i];
        }
        ++row_;
        return any;
    }

    std::int64_t row() const { return row_; }
    std::string_view year_text() const { return year_; }
    std::string_view sum_text(std::size_t run) const { return has_row_[run] ? walks_[run].sum_text() : std::string_view(); }

private:
    std::vector<Projection::RowWalk> walks_;
    std::int64_t row_;
    std::vector<bool> has_row_;
    std::string_view year_;
};

template <typename OnRow>
void Projection::for_each_row(std::int64_t first_row, std::int64_t last_row, OnRow &&on_row) const {
    number_text::in_extended_environment([&] {
        for (RowWalk walk(*this, first_row, last_row); walk.next();)
            if (!goes_on(on_row, walk.year_text(), walk.sum_text())) return;
    });
}

}  // namespace projection
