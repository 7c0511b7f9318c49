/*
 * Runs a projection once, then answers for its rows and points from a small remainder: the kept
 * sums and the final one. compute reads the inputs, steps through the years in stretches and
 * copies the stepper's end state into the result, which the const methods only read. Sum texts and
 * single points go through sum_after, which steps forward again from a kept sum. Both passes
 * compute inside in_extended_environment, so a recomputed sum is rounded as the first was.
 */
#include "projection/projection.h"

#include <algorithm>

#include "messages/run_messages.h"
#include "number_text/extended_environment.h"
#include "number_text/integer_text.h"

namespace projection {

Projection Projection::compute(const FieldTexts &fields, number_text::DecimalSeparator separator, Access access,
                               PointSink *on_points) {
    Projection projection;
    projection.separator_ = separator;

    InputsReading reading = read_run_inputs(fields, separator);
    if (!reading.inputs) {
        projection.failure_ = std::move(reading.failure);
        return projection;
    }
    const RunInputs &inputs = *reading.inputs;
    projection.started_ = true;
    projection.years_ = inputs.years;

    projection.rates_ = inputs.rates;
    YearStepper stepper(inputs.start_sum, inputs.years, inputs.rates);
    projection.kept_sums_.push_back(inputs.start_sum);
    number_text::in_extended_environment([&] {
        // One stretch covers the whole run, because the stepper cuts the target down to its year
        // count. The loop below then finds the run ended, and only the start sum is kept.
        if (access == Access::once_in_order && !on_points) stepper.advance_to(INT32_MAX);
        while (!stepper.ended()) {
            // The next multiple of 32 strictly after the current year: 0 gives 32, 32 gives 64. It
            // cannot overflow, since a year count stays 2011 below INT32_MAX.
            const std::int32_t next_kept = stepper.year() + keep_every - stepper.year() % keep_every;
            if (on_points) {
                // The sink is told of a stretch's points after it: a call among
                // the years would take the sum out of its register every year.
                const std::span<ChartPoint> room = on_points->room(keep_every);
                std::size_t count = 0, lowest = 0, highest = 0;
                double low = 0, high = 0;
                stepper.advance_to(next_kept, [&](std::int32_t year, Extended sum) {
                    const double y = chart_y(sum);
                    room[count] = ChartPoint{static_cast<double>(base_year + year), y};
                    if (count == 0 || y < low) {
                        low = y;
                        lowest = count;
                    }
                    if (count == 0 || y > high) {
                        high = y;
                        highest = count;
                    }
                    ++count;
                });
                on_points->written(count, lowest, highest);
            } else {
                stepper.advance_to(next_kept);
            }
            // A sum overflowing in a stretch's first year leaves year() where it was, at 32 say,
            // whose sum is already kept. The size test stops a second copy, which would shift
            // every later index.
            if (stepper.year() % keep_every == 0 && stepper.year() / keep_every == std::ssize(projection.kept_sums_))
                projection.kept_sums_.push_back(stepper.sum());
        }
    });
    projection.points_ = stepper.points();
    projection.computed_years_ = stepper.year();
    projection.last_sum_ = stepper.sum();
    // A settled run has rows to its last year: 1000 years settling at year 400 give last_year_
    // 1000 and computed_years_ 400.
    projection.last_year_ = stepper.end() == YearStepper::End::settled ? std::max(inputs.years, 0) : stepper.year();
    projection.completed_ = stepper.end() != YearStepper::End::overflow;
    if (!projection.completed_) projection.failure_ = std::string(messages::floating_point_overflow);
    return projection;
}

Extended Projection::sum_after(std::int32_t year) const {
    if (year >= computed_years_) return last_sum_;
    // Year 70 starts from kept sum 2, the one after 64 years, and takes 6 steps. The minimum
    // matters when only the start sum was kept: the walk then begins at year 0.
    const std::int32_t kept = std::min<std::int32_t>(year / keep_every, static_cast<std::int32_t>(kept_sums_.size()) - 1);
    return number_text::in_extended_environment([&] {
        Extended sum = kept_sums_[static_cast<std::size_t>(kept)];
        for (std::int32_t y = kept * keep_every; y < year; ++y) sum = next_year_sum(sum, rates_);
        return sum;
    });
}

std::optional<std::string_view> Projection::table_refusal() const {
    if (started_ && row_count() < 2) return messages::fixed_rows_refusal;
    return std::nullopt;
}

std::string Projection::year_text(std::int64_t row) const {
    if (row < 0 || row >= written_rows()) return {};
    if (row == 0) return std::string(year_header);
    return number_text::integer_text(base_year + static_cast<std::int32_t>(row - 1));
}

number_text::SumText Projection::sum_text(std::int64_t row) const {
    if (row < 0 || row >= written_rows()) return {};
    if (row == 0) {
        number_text::SumText header;
        header.append(sum_header);
        return header;
    }
    return number_text::two_decimal_text(sum_after(static_cast<std::int32_t>(row - 1)), separator_);
}

std::int64_t Projection::point_count() const { return completed_ && points_ == 1 ? 0 : points_; }

ChartPoint Projection::point(std::int64_t index) const {
    const auto year = static_cast<std::int32_t>(index + 1);
    return number_text::in_extended_environment(
        [&] { return ChartPoint{static_cast<double>(base_year + year), chart_y(sum_after(year))}; });
}

}  // namespace projection
