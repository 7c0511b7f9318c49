#include "projection/projection.h"

#include <algorithm>

#include "number_text/extended_environment.h"
#include "number_text/integer_text.h"

namespace projection {
namespace {

// Storage for the changing years grows as they come; this much is reserved up front.
constexpr std::size_t initial_reserve = 4096;

}  // namespace

Projection Projection::compute(const FieldTexts& fields, number_text::DecimalSeparator separator) {
    number_text::ExtendedEnvironment environment;
    Projection projection;
    projection.separator_ = separator;

    InputsReading reading = read_run_inputs(fields, separator);
    if (!reading.inputs) {
        projection.failure_ = std::move(reading.failure);
        return projection;
    }
    const RunInputs& inputs = *reading.inputs;
    projection.started_ = true;
    projection.years_ = inputs.years;

    auto& sums = projection.sums_;
    sums.reserve(std::min<std::size_t>(initial_reserve, static_cast<std::size_t>(std::max(inputs.years, 0)) + 1));
    sums.push_back(inputs.start_sum);
    std::int64_t points = 0;
    const YearsEnd end = compute_years(inputs.start_sum, inputs.years, inputs.rates,
                                       [&](std::int32_t, long double sum, bool adds_point) {
                                           sums.push_back(sum);
                                           points += adds_point;
                                       });
    projection.points_ = points;
    projection.last_year_ = end.kind == YearsEnd::Kind::settled ? std::max(inputs.years, 0) : end.last_year;
    projection.completed_ = end.kind != YearsEnd::Kind::overflow;
    if (!projection.completed_) projection.failure_ = std::string(floating_point_overflow);
    return projection;
}

long double Projection::sum_after(std::int32_t year) const {
    return sums_[std::min(static_cast<std::size_t>(year), sums_.size() - 1)];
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
    number_text::ExtendedEnvironment environment;
    return {static_cast<double>(base_year + year), static_cast<double>(sum_after(year))};
}

}  // namespace projection
