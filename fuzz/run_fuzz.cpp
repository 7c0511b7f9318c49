// A whole run from four arbitrary field texts and the inflation switch, through
// projection::Projection and mirtal-table, against the MPFR model of the
// extended unit (tests/support/extended_model.h) from the same readings.
//
// Input: lines. Line 0 is the switch (bit 0 of its first byte: inflation on)
// and then the separator (its first UTF-8 character; ',' when there is none);
// lines 1-4 the start sum, years, rate and inflation texts ("" when missing).
// Runs of more than max_years years are skipped, so that a run stays short.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "messages/error_report.h"
#include "messages/run_messages.h"
#include "number_text/read_decimal.h"
#include "number_text/read_integer.h"
#include "number_text/two_decimal_text.h"
#include "number_text/visible_text.h"
#include "projection/projection.h"
#include "support/extended_model.h"
#include "table_command/table_command.h"

namespace {

using number_text::DecimalSeparator;
using projection::Projection;

constexpr std::int32_t max_years = 4096;

struct Printed {
    int status;
    std::string out, err;
};

Printed run_table(const std::vector<std::string_view> &arguments, DecimalSeparator separator) {
    char *out_buffer = nullptr;
    char *err_buffer = nullptr;
    std::size_t out_size = 0, err_size = 0;
    std::FILE *out = open_memstream(&out_buffer, &out_size);
    std::FILE *err = open_memstream(&err_buffer, &err_size);
    const int status = table_command::run(arguments, separator, out, err);
    std::fclose(out);
    std::fclose(err);
    Printed printed{status, std::string(out_buffer, out_size), std::string(err_buffer, err_size)};
    std::free(out_buffer);
    std::free(err_buffer);
    return printed;
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    FUZZ_CHECK(start == text.size());  // every printed line ends with a newline
    return lines;
}

std::string report_line(std::string_view message) { return messages::error_report_text(message) + "\n"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string_view> fields;
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    for (int i = 0; i < 5; ++i) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        fields.push_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    const bool inflation_on = !fields[0].empty() && (fields[0][0] & 1);
    DecimalSeparator separator =
        DecimalSeparator::first_character_of(fields[0].empty() ? "" : fields[0].substr(1), ',');
    if (separator.text() == std::string_view("\0", 1)) separator = DecimalSeparator(',');
    // A separator the tool refuses (a digit, a sign, a control character, ...)
    // is its own tests' matter; here the run goes on with the comma.
    if (run_table({"--decimal-separator", separator.text(), "--years", "0"}, DecimalSeparator('.')).status == 2)
        separator = DecimalSeparator(',');
    // The fields as the window and the tool read them: without the invisible format characters.
    const std::string shown[] = {number_text::visible_text(fields[1]), number_text::visible_text(fields[2]),
                                 number_text::visible_text(fields[3]), number_text::visible_text(fields[4])};
    const projection::FieldTexts texts{shown[0], shown[1], shown[2], shown[3], inflation_on};

    const auto years = number_text::read_integer(texts.years);
    if (years.readable && years.value > max_years) return -1;

    const Projection run = Projection::compute(texts, separator);

    std::vector<std::string_view> arguments{
        "--decimal-separator", separator.text(), "--sum",    texts.start_sum, "--years",
        texts.years,           "--rate",         texts.rate, "--inflation",   texts.inflation};
    if (!inflation_on) arguments.push_back("--inflation-off");
    Printed table = run_table(arguments, DecimalSeparator('.'));
    arguments.push_back("--points");
    Printed points = run_table(arguments, DecimalSeparator('.'));

    // A start sum without the form of a number: the window counts it as 0, the
    // tool refuses it as a bad argument. From here on the tool is asked for 0.
    const bool rates_readable = number_text::read_decimal(texts.rate, separator).readable() &&
                                number_text::read_decimal(texts.inflation, separator).readable();
    if (rates_readable && number_text::read_decimal(texts.start_sum, separator).status ==
                          number_text::DecimalReading::Status::malformed) {
        FUZZ_CHECK(table.status == 2 && table.out.empty() && points.status == 2);
        arguments[3] = "0";
        points = run_table(arguments, DecimalSeparator('.'));
        arguments.pop_back();
        table = run_table(arguments, DecimalSeparator('.'));
    }

    // The tool refuses rates it cannot read as bad arguments, before any run.
    if (!rates_readable) {
        FUZZ_CHECK(table.status == 2 && table.out.empty() && points.status == 2);
        FUZZ_CHECK(!run.started() && run.failure());
        FUZZ_CHECK(run.written_rows() == 0 && run.point_count() == 0);
        return 0;
    }
    if (!run.started()) {
        FUZZ_CHECK(run.failure() && run.written_rows() == 0 && run.point_count() == 0);
        // The tool quotes at most the start of a refused text, so its words are not the window's to the letter.
        FUZZ_CHECK(table.status == 1 && table.out.empty() && !table.err.empty());
        FUZZ_CHECK(points.status == 1 && points.out.empty() && points.err == table.err);
        return 0;
    }
    FUZZ_CHECK(years.readable || texts.years.find_first_not_of(' ') == std::string_view::npos);
    if (years.value < 0) {
        FUZZ_CHECK(run.written_rows() == 0 && run.point_count() == 0 && run.row_count() < 2);
        FUZZ_CHECK(table.status == 1 && table.out.empty() && table.err == report_line(messages::fixed_rows_refusal));
        return 0;
    }

    // The model's sums, year by year from the same readings, until one leaves the extended range.
    std::vector<long double> model_sums;
    {
        using extended_model::Value;
        const auto start = number_text::read_decimal(texts.start_sum, separator);
        Value s(start.readable() ? start.value : 0.0L);
        const Value rate(number_text::read_decimal(texts.rate, separator).value);
        const Value inflation(number_text::read_decimal(texts.inflation, separator).value);
        model_sums.push_back(s.get());
        for (std::int32_t year = 0; year < years.value && std::isfinite(model_sums.back()); ++year) {
            s = extended_model::next_year_sum(s, rate, inflation, inflation_on);
            model_sums.push_back(s.get());
        }
    }
    const auto model_sum = [&](std::int64_t year) { return model_sums[static_cast<std::size_t>(year)]; };

    // Rows: the header, then the years written; a run that completes writes a row for every year.
    const std::int64_t written = run.written_rows();
    FUZZ_CHECK(written >= 2 && written <= std::int64_t{years.value} + 2);
    FUZZ_CHECK(table.status != 0 || written == std::int64_t{years.value} + 2);
    FUZZ_CHECK(run.computed_years() <= years.value);
    FUZZ_CHECK(run.failure().has_value() == (written < run.row_count() || table.status == 1));
    FUZZ_CHECK(table.status == (run.failure() ? 1 : 0) && points.status == table.status);
    FUZZ_CHECK(table.err == (run.failure() ? report_line(*run.failure()) : ""));
    const auto rows = lines_of(table.out);
    FUZZ_CHECK(std::ssize(rows) == written);
    FUZZ_CHECK(rows[0] == "Год\tСумма");
    for (std::int64_t row = 1; row < written; ++row) {
        const std::string cells = std::to_string(2010 + row) + "\t" +
                                  number_text::two_decimal_text(model_sum(row - 1), separator).str();
        FUZZ_CHECK(rows[static_cast<std::size_t>(row)] == cells);
    }
    // A stop comes at the first sum beyond the extended range (no row) or whose double is infinite (its row).
    if (table.status == 1) {
        const std::int64_t last_year = written - 2, next_year = written - 1;
        const bool beyond_extended = next_year < std::ssize(model_sums) && !std::isfinite(model_sum(next_year));
        FUZZ_CHECK(beyond_extended || std::isinf(static_cast<double>(model_sum(last_year))));
    }
    for (std::int64_t row = written; row < std::min(run.row_count(), written + 3); ++row)
        FUZZ_CHECK(run.year_text(row).empty() && run.sum_text(row).view().empty());

    // Points: years 1..count, each the double of its row's sum, each a year whose sum moved.
    const std::int64_t count = run.point_count();
    FUZZ_CHECK(count <= written - 2);
    const auto point_lines = lines_of(points.out);
    FUZZ_CHECK(std::ssize(point_lines) == count);
    std::vector<projection::ChartPoint> streamed;
    run.for_each_point([&](projection::ChartPoint p) { streamed.push_back(p); });
    FUZZ_CHECK(std::ssize(streamed) == count);
    for (std::int64_t i = 0; i < count; ++i) {
        const projection::ChartPoint p = run.point(i);
        const long double sum = model_sum(i + 1);
        FUZZ_CHECK(p.x == static_cast<double>(2012 + i));
        FUZZ_CHECK(p.y == static_cast<double>(sum));
        FUZZ_CHECK(sum != (i == 0 ? 0.0L : model_sum(i)));
        FUZZ_CHECK(streamed[static_cast<std::size_t>(i)] == p);

        const std::string_view line = point_lines[static_cast<std::size_t>(i)];
        const std::size_t tab = line.find('\t');
        FUZZ_CHECK(tab != std::string_view::npos);
        std::int64_t x = 0;
        double y = 0;
        FUZZ_CHECK(std::from_chars(line.data(), line.data() + tab, x).ptr == line.data() + tab);
        FUZZ_CHECK(std::from_chars(line.data() + tab + 1, line.data() + line.size(), y).ptr ==
                   line.data() + line.size());
        FUZZ_CHECK(static_cast<double>(x) == p.x && y == p.y);
    }

    // Memory: the run keeps every 32nd sum, so at most a byte per computed year beyond the first 32.
    FUZZ_CHECK(run.stored_bytes() <= static_cast<std::size_t>(run.computed_years()) + 32);
    return 0;
}
