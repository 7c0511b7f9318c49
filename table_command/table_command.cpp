#include "table_command/table_command.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "messages/error_report.h"
#include "messages/run_messages.h"
#include "number_text/extended_environment.h"
#include "number_text/read_decimal.h"
#include "number_text/utf8.h"
#include "number_text/visible_text.h"
#include "projection/first_year_reaching.h"
#include "projection/projection.h"
#include "table_file/table_writer.h"
#include "version/version.h"

namespace table_command {
namespace {

constexpr std::string_view usage =
    "usage: mirtal-table [--sum TEXT] [--years TEXT] [--rate TEXT] [--inflation TEXT]\n"
    "                    [--inflation-off] [--points] [--rows A:B] [--first-year-reaching SUM]\n"
    "                    [--format tab|csv] [--both]\n"
    "                    [--decimal-separator C] [--help] [--version]\n"
    "\n"
    "Prints the deposit table the window shows: row 0 the header, row 1 the year 2011\n"
    "with the start sum, then one row a year.\n"
    "The texts are read as the window reads its fields; the defaults are the window's:\n"
    "--sum 10000 --years 1000 --rate 13 --inflation 8, inflation on. A start sum, rate\n"
    "or inflation that does not read as a number is refused (the window would count an\n"
    "unreadable start sum as 0). Invisible format characters (direction marks, zero-width\n"
    "spaces and joiners, a byte-order mark) are not part of a number.\n"
    "  --points               print the chart's points instead: year and sum as the\n"
    "                         shortest text that reads back to the same double\n"
    "  --rows A:B             print only rows A to B of the table, those it has; when\n"
    "                         it has none of them, exit status 1 with its last row on\n"
    "                         standard error\n"
    "  --first-year-reaching SUM\n"
    "                         print the header and the row of the first year whose sum\n"
    "                         reaches SUM (at or above it where the run grows, at or below\n"
    "                         it where it shrinks), compared exactly; when none does,\n"
    "                         nothing, and exit status 1 with the last year on standard error\n"
    "                         (and the error, when the run stopped before any year did)\n"
    "  --both                 print beside each sum the twin run's: the same inputs with\n"
    "                         inflation the other way, in a column headed by its name,\n"
    "                         \"Без учета инфляции\" or \"С учетом инфляции\"; a run's\n"
    "                         cell is empty past its stop, the rows going on while\n"
    "                         either run has them. With --first-year-reaching, a row for\n"
    "                         each run that reaches SUM, its name in the first cell.\n"
    "                         A run's message begins with its name; the exit status is\n"
    "                         that of the run the other options name\n"
    "  --format tab|csv       tab (the default): a tab between the cells, a line feed\n"
    "                         after each row, as the window copies them; csv: RFC 4180,\n"
    "                         as the window saves a .csv file, the fields separated by\n"
    "                         ';' where the decimal separator is ',' and by ',' elsewhere\n"
    "  --decimal-separator C  read and write numbers with C instead of the locale's separator;\n"
    "                         not a digit, E, e, +, -, a space, ';', '\"', a control or\n"
    "                         an invisible character, which numbers and rows are made of\n"
    "  --help                 print this text\n"
    "  --version              print the program's version\n"
    "Exit status: 0 done, 1 the run stopped with an error, no year reaches the sum sought\n"
    "or no row asked is in the table (said on standard error), 2 bad arguments,\n"
    "3 the output could not be written (the reason on standard error; a reader that\n"
    "stops early, as head does, ends the program without a word).\n";

// Both ends are included, so 5:5 is one row; parse_rows lets through only 0 <= first <= last.
struct RowRange {
    std::int64_t first, last;
};

struct Options {
    projection::FieldTexts fields{"10000", "1000", "13", "8", true};
    bool points = false;
    bool both = false;  // --both
    std::optional<RowRange> rows;              // --rows
    std::optional<std::string_view> reaching;  // --first-year-reaching
    std::optional<number_text::DecimalSeparator> separator;
    table_file::Format format = table_file::Format::tab_separated;
};

// Splits at the first colon and needs a whole number on each side. "1:2:3" is refused because the
// second part, "2:3", is not used up by the number, and ":5" because its first part is empty.
std::optional<RowRange> parse_rows(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    RowRange range{};
    const auto parse = [](std::string_view part, std::int64_t &value) {
        // from_chars stops at the first character that is no digit and reports a number too large
        // for 64 bits, so both the error and the end position have to be checked.
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return error == std::errc{} && end == part.data() + part.size() && !part.empty() && value >= 0;
    };
    if (!parse(text.substr(0, colon), range.first) || !parse(text.substr(colon + 1), range.last)) return std::nullopt;
    if (range.first > range.last) return std::nullopt;
    return range;
}

// What numbers and rows are written with, in either format: a decimal
// separator among them would make a number read as another (a digit, E or a
// sign: 1E25 as 1,25), a row break into columns or lines (a tab, a line end,
// CSV's ';' and '"'), or vanish from the texts read (invisible characters).
bool part_of_numbers_or_rows(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
    return (c >= '0' && c <= '9') || c == 'E' || c == 'e' || c == '+' || c == '-' || c == ' ' || c == ';' ||
           c == '"' || control || number_text::is_invisible_format_character(c);
}

// Either the options, or the message that goes before the usage.
struct Parsed {
    Options options;
    // Empty when the options can be used; run tests it to decide.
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
        } else if (argument == "--both") {
            o.both = true;
        } else if (argument == "--sum" || argument == "--years" || argument == "--rate" || argument == "--inflation" ||
                   argument == "--rows" || argument == "--decimal-separator" || argument == "--format" ||
                   argument == "--first-year-reaching") {
            if (!(text = value())) return {o, std::string(argument) + " needs a value"};
            if (argument == "--sum") o.fields.start_sum = *text;
            if (argument == "--years") o.fields.years = *text;
            if (argument == "--rate") o.fields.rate = *text;
            if (argument == "--inflation") o.fields.inflation = *text;
            if (argument == "--first-year-reaching") o.reaching = *text;
            if (argument == "--rows") {
                o.rows = parse_rows(*text);
                if (!o.rows) return {o, "--rows takes A:B, whole numbers with A <= B"};
            }
            if (argument == "--format") {
                if (*text != "tab" && *text != "csv") return {o, "--format takes tab or csv"};
                o.format = *text == "csv" ? table_file::Format::csv : table_file::Format::tab_separated;
            }
            if (argument == "--decimal-separator") {
                const auto separator = number_text::DecimalSeparator::first_character_of(*text, '\0');
                if (separator.text() != *text || *text == std::string_view("\0", 1))
                    return {o, "--decimal-separator takes one character"};
                if (part_of_numbers_or_rows(number_text::first_utf8_character(*text).code_point))
                    return {o, "--decimal-separator takes a character that is not part of a number or of the "
                               "table's rows: not a digit, E, e, +, -, a space, ';', '\"', a control or an "
                               "invisible character"};
                o.separator = separator;
            }
        } else {
            return {o, "unknown argument '" + messages::shortened(argument) + "'"};
        }
    }
    if (o.points && o.rows) return {o, "--rows goes with the table, not with --points"};
    if (o.points && o.both) return {o, "--both goes with the table, not with --points"};
    if (o.reaching && (o.points || o.rows))
        return {o, "--first-year-reaching prints one row of the table, without --points or --rows"};
    return parsed;
}

// Every byte of the text, a NUL included: the texts come from the caller and may hold anything.
void write_all(std::FILE *file, std::string_view text) { std::fwrite(text.data(), 1, text.size(), file); }

// Standard output, which keeps the reason of its first failed write and writes
// nothing after it: a table nobody can receive is not worth computing.
class Output {
public:
    explicit Output(std::FILE *file) : file_(file) {}

    // May still be called after a failure: it then writes nothing and answers false again. A true
    // answer means only that the stream took the bytes, as it may hold them in its buffer until
    // finish.
    bool write(std::string_view text) {
        if (failure_ == 0 && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failure_ = reason();
        return failure_ == 0;
    }

    // Hands over what the stream still holds; the exit status, 0 when all was written.
    int finish(std::FILE *err) {
        // Buffered bytes may fail only here. After an earlier failure the flush is skipped, so the
        // first reason is the one reported.
        if (failure_ == 0 && std::fflush(file_) != 0) failure_ = reason();
        return failure_ == 0 ? 0 : write_failure(failure_, err);
    }

private:
    // failure_ uses 0 for "no failure", so a failed write that left errno at 0 needs some other
    // value, or it would pass for a success.
    static int reason() { return errno != 0 ? errno : EIO; }

    std::FILE *file_;
    int failure_ = 0;
};

// Ex: rows 5000:6000 of 1000 years -> "Rows 5000 to 6000 are past the end of the table: its last row is 1001, the year 3011"
std::string rows_past_the_end(RowRange asked, const projection::Projection &run) {
    const std::int64_t last_row = run.row_count() - 1;
    const std::string past = asked.first == asked.last
                                 ? "Row " + std::to_string(asked.last) + " is"
                                 : "Rows " + std::to_string(asked.first) + " to " + std::to_string(asked.last) + " are";
    return past + " past the end of the table: its last row is " + std::to_string(last_row) + ", the year " +
           run.year_text(last_row);
}

// Ex: 1E7 sought in 3 years of 100 at 10 % less 5 % -> "No year reaches 1E7: the last, 2014, ends at 11576,25"
std::string no_year_reaches(const projection::Projection &run, projection::YearReached last, std::string_view sought) {
    const std::int64_t last_row = last.year + 1;
    // Where the run stopped, the years after it were never computed: the answer says so.
    const std::string ends = ": the last, " + run.year_text(last_row) + ", ends at " + run.sum_text(last_row).str();
    const std::string no_year = "No year reaches " + messages::shortened(sought);
    if (run.failure())
        return no_year + " before the run stopped" + ends + ". " + messages::error_report_text(*run.failure());
    return no_year + ends;
}

// Returns the exit status of a stopped run, so that callers can report and return in one
// statement.
int report(std::FILE *err, std::string_view message) {
    write_all(err, messages::error_report_text(message) + "\n");
    return 1;
}

// A run, by the name its inflation switch gives it: the window's switch reads «С учетом инфляции».
struct NamedRun {
    std::string_view name;
    projection::Projection run;
};

std::string_view run_name(bool inflation_on) { return inflation_on ? "С учетом инфляции" : "Без учета инфляции"; }

}  // namespace

int run(std::span<const std::string_view> arguments, number_text::DecimalSeparator locale_separator, std::FILE *out,
        std::FILE *err) {
    const Parsed parsed = parse(arguments);
    Output output(out);
    if (parsed.help) {
        output.write(usage);
        return output.finish(err);
    }
    if (parsed.version) {
        output.write("mirtal-table " + std::string(version::text) + "\n");
        return output.finish(err);
    }
    if (!parsed.error.empty()) {
        write_all(err, "mirtal-table: " + parsed.error + "\n" + std::string(usage));
        return 2;
    }
    const Options &options = parsed.options;
    const number_text::DecimalSeparator separator = options.separator.value_or(locale_separator);

    // The texts as the window's fields read them: without invisible format characters.
    const std::string start_sum = number_text::visible_text(options.fields.start_sum),
                      years = number_text::visible_text(options.fields.years),
                      rate = number_text::visible_text(options.fields.rate),
                      inflation = number_text::visible_text(options.fields.inflation),
                      reaching_text = number_text::visible_text(options.reaching.value_or(""));
    const projection::FieldTexts fields{start_sum, years, rate, inflation, options.fields.inflation_on};

    using Status = number_text::DecimalReading::Status;
    const auto refuse = [err](std::string_view name, std::string_view text, Status status) {
        const char *why = status == Status::overflow ? "' is a number beyond the extended range\n"
                                                     : "' is not a decimal number\n";
        write_all(err, "mirtal-table: " + std::string(name) + " '" + messages::shortened(text) + why +
                           std::string(usage));
        return 2;
    };
    // The window counts an unreadable start sum as 0; a script's typo must not
    // become a table. One beyond the extended range is the run's to report.
    if (const auto reading = number_text::read_decimal(start_sum, separator); reading.status == Status::malformed)
        return refuse("--sum", start_sum, reading.status);
    // The window's fields only ever hold whole percentages; here they may be anything readable.
    for (auto [name, text] : {std::pair{"--rate", std::string_view(rate)}, {"--inflation", std::string_view(inflation)}})
        if (const auto reading = number_text::read_decimal(text, separator); !reading.readable())
            return refuse(name, text, reading.status);
    // The sum sought is read as the start sum is.
    std::optional<number_text::Extended> reaching;
    if (options.reaching) {
        const auto reading = number_text::read_decimal(reaching_text, separator);
        if (!reading.readable()) return refuse("--first-year-reaching", reaching_text, reading.status);
        reaching = reading.value;
    }

    // The run the options name and, with --both, its twin: the same texts, the switch the other way.
    // Finding a year asks for rows out of order, which the kept sums answer at once.
    const std::array<bool, 2> switches{fields.inflation_on, !fields.inflation_on};
    std::vector<NamedRun> runs;
    for (const bool inflation_on : std::span(switches).first(options.both ? 2 : 1)) {
        projection::FieldTexts run_fields = fields;
        run_fields.inflation_on = inflation_on;
        runs.push_back({run_name(inflation_on),
                        projection::Projection::compute(run_fields, separator,
                                                        reaching ? projection::Projection::Access::any_order
                                                                 : projection::Projection::Access::once_in_order)});
    }
    // The twin reads the same texts: it starts, and has a table, exactly when the first run does.
    const projection::Projection &run = runs.front().run;
    if (!run.started()) return report(err, *run.failure());
    if (const auto refusal = run.table_refusal()) return report(err, *refusal);
    // Where the output shows several runs, a run's message begins with its name.
    const auto said_of = [&runs](const NamedRun &named, std::string_view message) {
        return runs.size() > 1 ? std::string(named.name) + ": " + std::string(message) : std::string(message);
    };

    table_file::TableWriter writer(options.format, table_file::csv_field_separator(separator.text()),
                                   [&output](std::string_view piece) { return output.write(piece); });
    if (reaching) {
        // A table with its header and base rows always has a year to answer with.
        std::vector<projection::YearReached> answers;
        for (const NamedRun &named : runs) answers.push_back(*projection::first_year_reaching(named.run, *reaching));
        // The header and the row of each run that reaches the sum; where there
        // are several runs, each row begins with the run's name.
        const auto write_row = [&](std::string_view name, const projection::Projection &of, std::int64_t row) {
            of.for_each_row(row, row, [&](std::string_view year, std::string_view sum) {
                const std::array<std::string_view, 3> cells{name, year, sum};
                writer.write_row(std::span(cells).last(runs.size() > 1 ? 3 : 2));
            });
        };
        if (std::ranges::any_of(answers, &projection::YearReached::reached)) write_row("", run, 0);
        for (std::size_t i = 0; i < runs.size(); ++i)
            if (answers[i].reached) write_row(runs[i].name, runs[i].run, answers[i].year + 1);
        writer.finish();
        if (const int status = output.finish(err); status != 0) return status;
        for (std::size_t i = 0; i < runs.size(); ++i)
            if (!answers[i].reached) report(err, said_of(runs[i], no_year_reaches(runs[i].run, answers[i], reaching_text)));
        return answers.front().reached ? 0 : 1;
    }
    if (options.points) {
        run.for_each_point([&writer](projection::ChartPoint point) {
            char year[12], sum[32];
            const auto year_end = std::to_chars(year, year + sizeof year, static_cast<std::int32_t>(point.x)).ptr;
            const auto sum_end = std::to_chars(sum, sum + sizeof sum, point.y).ptr;
            const std::array<std::string_view, 2> cells{
                std::string_view(year, static_cast<std::size_t>(year_end - year)),
                std::string_view(sum, static_cast<std::size_t>(sum_end - sum))};
            writer.write_row(cells);
            return !writer.failed();
        });
    } else {
        // Each row with the sum of its year in every run, empty where that run
        // stopped before it, as long as some run has the row; the header names
        // each further run.
        const RowRange rows = options.rows.value_or(RowRange{0, INT64_MAX});
        std::vector<const projection::Projection *> walked;
        for (const NamedRun &named : runs) walked.push_back(&named.run);
        std::vector<std::string_view> cells(runs.size() + 1);
        number_text::in_extended_environment([&] {
            for (projection::RowsSideBySide table(walked, rows.first, rows.last); !writer.failed() && table.next();) {
                cells[0] = table.year_text();
                for (std::size_t i = 0; i < runs.size(); ++i)
                    cells[i + 1] = table.row() == 0 && i > 0 ? runs[i].name : table.sum_text(i);
                writer.write_row(cells);
            }
        });
    }
    writer.finish();
    // A run's error is reported after its rows, and only when they were all written.
    if (const int status = output.finish(err); status != 0) return status;
    for (const NamedRun &named : runs)
        if (named.run.failure()) report(err, said_of(named, *named.run.failure()));
    if (run.failure()) return 1;
    // Rows past the end are left out, as a range reaching past it asks; none at all is said.
    if (options.rows && options.rows->first >= run.row_count()) return report(err, rows_past_the_end(*options.rows, run));
    return 0;
}

int write_failure(int error_number, std::FILE *err) {
    // A reader that stopped reading early (head) wants no message; without
    // SIGPIPE ignored the program has ended already, as other tools do.
    if (error_number != EPIPE)
        std::fprintf(err, "mirtal-table: cannot write to standard output: %s\n", std::strerror(error_number));
    // Returned for a closed pipe too: only the message is left out, and the status still tells
    // that the output was cut short.
    return output_failed;
}

}  // namespace table_command
