#include "table_command/table_command.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "components/messages.h"  // the window's texts; plain C++
#include "number_text/extended_environment.h"
#include "number_text/integer_text.h"
#include "number_text/read_decimal.h"
#include "number_text/two_decimal_text.h"
#include "projection/run_inputs.h"
#include "projection/year_by_year.h"
#include "version/version.h"

namespace table_command {
namespace {

constexpr std::string_view usage =
    "usage: mirtal-table [--sum TEXT] [--years TEXT] [--rate TEXT] [--inflation TEXT]\n"
    "                    [--inflation-off] [--points] [--rows A:B] [--decimal-separator C]\n"
    "\n"
    "Prints the deposit table the window shows: row 0 the header, row 1 the year 2011\n"
    "with the start sum, then one row a year, the cells separated by a tab.\n"
    "The texts are read as the window reads its fields; the defaults are the window's:\n"
    "--sum 10000 --years 1000 --rate 13 --inflation 8, inflation on.\n"
    "  --points               print the chart's points instead: year, tab, sum as the\n"
    "                         shortest text that reads back to the same double\n"
    "  --rows A:B             print only rows A to B of the table\n"
    "  --decimal-separator C  read and write numbers with C instead of the locale's separator\n"
    "Exit status: 0 done, 1 the run stopped with an error (reported on standard error),\n"
    "2 bad arguments.\n";

struct Options {
    projection::FieldTexts fields{"10000", "1000", "13", "8", true};
    bool points = false;
    std::int64_t first_row = 0;
    std::int64_t last_row = INT64_MAX;
    std::optional<number_text::DecimalSeparator> separator;
};

struct RowRange {
    std::int64_t first, last;
};

std::optional<RowRange> parse_rows(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    RowRange range{};
    const auto parse = [](std::string_view part, std::int64_t &value) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return error == std::errc{} && end == part.data() + part.size() && !part.empty() && value >= 0;
    };
    if (!parse(text.substr(0, colon), range.first) || !parse(text.substr(colon + 1), range.last)) return std::nullopt;
    if (range.first > range.last) return std::nullopt;
    return range;
}

// Either the options, or the message that goes before the usage.
struct Parsed {
    Options options;
    std::string error;
    bool help = false;
    bool version = false;
};

Parsed parse(std::span<const std::string_view> arguments) {
    Parsed parsed;
    Options &o = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= arguments.size()) return std::nullopt;
            return arguments[++i];
        };
        std::optional<std::string_view> text;
        if (argument == "--help") {
            parsed.help = true;
        } else if (argument == "--version") {
            parsed.version = true;
        } else if (argument == "--inflation-off") {
            o.fields.inflation_on = false;
        } else if (argument == "--points") {
            o.points = true;
        } else if (argument == "--sum" || argument == "--years" || argument == "--rate" || argument == "--inflation" ||
                   argument == "--rows" || argument == "--decimal-separator") {
            if (!(text = value())) return {o, std::string(argument) + " needs a value"};
            if (argument == "--sum") o.fields.start_sum = *text;
            if (argument == "--years") o.fields.years = *text;
            if (argument == "--rate") o.fields.rate = *text;
            if (argument == "--inflation") o.fields.inflation = *text;
            if (argument == "--rows") {
                const auto range = parse_rows(*text);
                if (!range) return {o, "--rows takes A:B, whole numbers with A <= B"};
                o.first_row = range->first;
                o.last_row = range->last;
            }
            if (argument == "--decimal-separator") {
                const auto separator = number_text::DecimalSeparator::first_character_of(*text, '\0');
                if (separator.text() != *text || *text == std::string_view("\0", 1))
                    return {o, "--decimal-separator takes one character"};
                o.separator = separator;
            }
        } else {
            return {o, "unknown argument '" + std::string(argument) + "'"};
        }
    }
    if (o.points && o.last_row != INT64_MAX) return {o, "--rows goes with the table, not with --points"};
    return parsed;
}

// Collects output in large pieces: a table may have two billion rows.
class Output {
public:
    explicit Output(std::FILE *file) : file_(file) { buffer_.reserve(capacity); }
    ~Output() { flush(); }
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    void write(std::string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= capacity) flush();
    }
    void flush() {
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        buffer_.clear();
        std::fflush(file_);
    }

private:
    static constexpr std::size_t capacity = 1 << 16;
    std::FILE *file_;
    std::string buffer_;
};

void write_row(Output &out, std::int32_t year, std::string_view sum) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, year).ptr;
    out.write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    out.write("\t");
    out.write(sum);
    out.write("\n");
}

// Streams the table's rows first_row..last_row. After the year the sum
// settled in, every row repeats its text, written once.
class TableRows {
public:
    TableRows(Output &out, const Options &options, number_text::DecimalSeparator separator)
        : out_(out), first_(options.first_row), last_(options.last_row), separator_(separator) {}

    bool wanted(std::int64_t row) const { return row >= first_ && row <= last_; }

    // Years before the first wanted row, and after the last, are computed in
    // one stretch; the wanted ones one at a time, to be written.
    std::int32_t next_year_to_stop_at(std::int32_t year) const {
        const std::int64_t first_wanted_year = first_ - 1, last_wanted_year = last_ - 1;
        std::int64_t next = year + 1;
        if (next < first_wanted_year) next = first_wanted_year - 1;
        if (next > last_wanted_year) next = INT32_MAX;
        return static_cast<std::int32_t>(std::min<std::int64_t>(std::max<std::int64_t>(next, year + 1), INT32_MAX));
    }

    void header() {
        if (!wanted(0)) return;
        out_.write(projection::year_header);
        out_.write("\t");
        out_.write(projection::sum_header);
        out_.write("\n");
    }
    void year(std::int32_t year_index, long double sum) {
        if (wanted(std::int64_t{year_index} + 1))
            write_row(out_, projection::base_year + year_index, number_text::two_decimal_text(sum, separator_).view());
    }
    // Rows of years after..last_year, all with the settled sum.
    void settled(std::int32_t after, std::int32_t last_year, long double sum) {
        const std::int64_t first_row = std::max<std::int64_t>(std::int64_t{after} + 2, first_);
        const std::int64_t last_row = std::min<std::int64_t>(std::int64_t{last_year} + 1, last_);
        if (first_row > last_row) return;
        const auto text = number_text::two_decimal_text(sum, separator_);
        for (std::int64_t row = first_row; row <= last_row; ++row)
            write_row(out_, projection::base_year + static_cast<std::int32_t>(row - 1), text.view());
    }

private:
    Output &out_;
    std::int64_t first_, last_;
    number_text::DecimalSeparator separator_;
};

// Streams the chart's points, holding back the first: a run that completes
// with a single point shows none.
class ChartPoints {
public:
    explicit ChartPoints(Output &out) : out_(out) {}

    void add(std::int32_t year_index, long double sum) {
        if (count_++ == 0) {
            first_ = {year_index, projection::chart_y(sum)};
            return;
        }
        if (count_ == 2) write(first_);
        write({year_index, projection::chart_y(sum)});
    }
    void finish(bool completed) {
        if (count_ == 1 && !completed) write(first_);
    }

private:
    struct Point {
        std::int32_t year_index;
        double y;
    };
    void write(Point point) {
        char text[64];
        char *end = std::to_chars(text, text + sizeof text, projection::base_year + point.year_index).ptr;
        *end++ = '\t';
        end = std::to_chars(end, text + sizeof text, point.y).ptr;
        *end++ = '\n';
        out_.write(std::string_view(text, static_cast<std::size_t>(end - text)));
    }

    Output &out_;
    std::int64_t count_ = 0;
    Point first_{};
};

// Every byte of the text, a NUL included: the texts come from the caller and may hold anything.
void write_all(std::FILE *file, std::string_view text) { std::fwrite(text.data(), 1, text.size(), file); }

int report(std::FILE *err, std::string_view message) {
    write_all(err, components::error_report_text(message) + "\n");
    return 1;
}

}  // namespace

int run(std::span<const std::string_view> arguments, number_text::DecimalSeparator locale_separator, std::FILE *out,
        std::FILE *err) {
    const Parsed parsed = parse(arguments);
    if (parsed.help) {
        std::fwrite(usage.data(), 1, usage.size(), out);
        return 0;
    }
    if (parsed.version) {
        write_all(out, "mirtal-table " + std::string(version::text) + "\n");
        return 0;
    }
    if (!parsed.error.empty()) {
        write_all(err, "mirtal-table: " + parsed.error + "\n" + std::string(usage));
        return 2;
    }
    const Options &options = parsed.options;
    const number_text::DecimalSeparator separator = options.separator.value_or(locale_separator);

    // The window's fields only ever hold whole percentages; here they may be anything readable.
    for (auto [name, text] : {std::pair{"--rate", options.fields.rate}, {"--inflation", options.fields.inflation}}) {
        if (!number_text::read_decimal(text, separator).readable()) {
            write_all(err, "mirtal-table: " + std::string(name) + " '" + std::string(text) +
                               "' is not a decimal number\n" + std::string(usage));
            return 2;
        }
    }

    const projection::InputsReading reading = projection::read_run_inputs(options.fields, separator);
    if (!reading.inputs) return report(err, reading.failure);
    const projection::RunInputs &inputs = *reading.inputs;
    // Fewer than two rows leave no room for the header row the table must keep.
    if (inputs.years < 0) return report(err, components::fixed_rows_refusal);

    number_text::ExtendedEnvironment environment;
    Output output(out);
    TableRows rows(output, options, separator);
    ChartPoints points(output);
    if (!options.points) {
        rows.header();
        rows.year(0, inputs.start_sum);
    }
    projection::YearByYear years(inputs.start_sum, inputs.years, inputs.rates);
    while (!years.ended()) {
        const std::int32_t year_before = years.year();
        const std::int64_t points_before = years.points();
        years.advance_to(options.points ? year_before + 1 : rows.next_year_to_stop_at(year_before));
        if (options.points) {
            if (years.points() > points_before) points.add(years.year(), years.sum());
        } else if (years.year() > year_before) {
            rows.year(years.year(), years.sum());
        }
    }
    const bool completed = years.end() != projection::YearByYear::End::overflow;
    if (options.points) points.finish(completed);
    if (years.end() == projection::YearByYear::End::settled && !options.points)
        rows.settled(years.year(), inputs.years, years.sum());
    output.flush();
    return completed ? 0 : report(err, projection::floating_point_overflow);
}

}  // namespace table_command
