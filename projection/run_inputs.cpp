#include "projection/run_inputs.h"

#include "number_text/read_decimal.h"
#include "number_text/read_integer.h"

namespace projection {
namespace {

// GCC 12 at -O3 falsely reports a -Wrestrict overlap inside the standard
// library's operator+(const char *, std::string &&): a copy of 2^63 bytes at
// offset -3, which no string here can reach. Silenced for this function and GCC only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// A pasted megabyte must not become a megabyte-long message.
std::string quoted(std::string_view text) {
    constexpr std::size_t shown = 40;
    if (text.size() <= shown) return "'" + std::string(text) + "'";
    std::size_t cut = shown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // keep whole UTF-8 characters
    return "'" + std::string(text.substr(0, cut)) + "...'";
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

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
        if (!years.readable) return stop(quoted(fields.years) + " is not a valid integer value");
        if (years.value > largest_year_count)
            return stop(quoted(fields.years) + " is too many years: the last year must not pass " +
                        std::to_string(INT32_MAX));
        inputs.years = years.value;
    }

    for (auto [text, percent] :
         {std::pair{fields.rate, &inputs.rates.rate}, {fields.inflation, &inputs.rates.inflation}}) {
        const auto reading = number_text::read_decimal(text, separator);
        if (reading.status == Status::malformed) return stop(quoted(text) + " is not a valid floating point value");
        if (reading.status == Status::overflow) return stop(std::string(floating_point_overflow));
        *percent = reading.value;
    }
    inputs.rates.inflation_on = fields.inflation_on;
    return {inputs, {}};
}

}  // namespace projection
