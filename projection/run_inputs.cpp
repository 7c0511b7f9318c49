#include "projection/run_inputs.h"

#include "messages/run_messages.h"
#include "number_text/read_decimal.h"
#include "number_text/read_integer.h"

namespace projection {
namespace {

using messages::floating_point_overflow;

InputsReading stop(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

InputsReading read_run_inputs(const FieldTexts &fields, number_text::DecimalSeparator separator) {
    using Status = number_text::DecimalReading::Status;
    RunInputs inputs{};

    const auto start_sum = number_text::read_decimal(fields.start_sum, separator);
    if (start_sum.status == Status::overflow) return stop(std::string(floating_point_overflow));
    inputs.start_sum = start_sum.readable() ? start_sum.value : 0;

    if (fields.years.find_first_not_of(' ') != std::string_view::npos) {
        const auto years = number_text::read_integer(fields.years);
        if (!years.readable) return stop(messages::not_a_valid_integer(fields.years));
        if (years.value > largest_year_count)
            return stop(messages::too_many_years(fields.years));
        inputs.years = years.value;
    }

    for (auto [text, percent] :
         {std::pair{fields.rate, &inputs.rates.rate}, {fields.inflation, &inputs.rates.inflation}}) {
        const auto reading = number_text::read_decimal(text, separator);
        if (reading.status == Status::malformed) return stop(messages::not_a_valid_floating_point(text));
        if (reading.status == Status::overflow) return stop(std::string(floating_point_overflow));
        *percent = reading.value;
    }
    inputs.rates.inflation_on = fields.inflation_on;
    return {inputs, {}};
}

}  // namespace projection
