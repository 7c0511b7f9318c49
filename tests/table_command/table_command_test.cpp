#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "table_command/table_command.h"

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

// Closes the stream as well, so each file can be read this way once. Files written by a spawned
// program work too, as it shares the open file.
std::string contents(std::FILE *file) {
    // C requires a reposition between writing and reading one stream; this one also flushes what
    // is still buffered.
    std::rewind(file);
    std::string text;
    char buffer[4096];
    // Appending by count keeps NUL bytes, on which the tests of texts with a NUL in them depend.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Runs the command as the comma locale would, capturing what it prints.
Result run(std::vector<std::string_view> arguments) {
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    const int status = table_command::run(arguments, number_text::DecimalSeparator(','), out, err);
    return {status, contents(out), contents(err)};
}

// The sum grows by rate minus inflation, here 10 - 5 = 5 percent a year: 100, 105, 110.25, then
// 115.7625 shown as 115,76. Three years give four rows, since the starting year has its own.
TEST(TableCommand, PrintsTheWindowsTableOneRowALine) {
    const Result r = run({"--sum", "100", "--years", "3", "--rate", "10", "--inflation", "5"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Год\tСумма\n2011\t100,00\n2012\t105,00\n2013\t110,25\n2014\t115,76\n");
    EXPECT_EQ(r.err, "");

    EXPECT_EQ(run({"--sum", "100", "--years", "3", "--rate", "10", "--inflation", "5", "--inflation-off"}).out,
              "Год\tСумма\n2011\t100,00\n2012\t110,00\n2013\t121,00\n2014\t133,10\n");
}

TEST(TableCommand, DefaultsToTheWindowsInputs) {
    const Result r = run({});
    EXPECT_EQ(r.status, 0);
    // One header, the starting year and 1000 years after it.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1002);
    const std::string expected_start = "Год\tСумма\n2011\t10000,00\n2012\t10500,00\n";
    EXPECT_EQ(r.out.substr(0, expected_start.size()), expected_start);
}

// Row 0 is the header and row n the year 2010 + n, so this table ends at row 2147481637, year
// 2147483647, the largest signed 32-bit value. The range asks for three rows more and gets only
// those that exist. Equal rate and inflation keep the sum unchanged.
TEST(TableCommand, PrintsAnyRowsOfTheLargestTableAtOnce) {
    const Result r =
        run({"--years", "2147481636", "--rate", "7", "--inflation", "7", "--rows", "2147481636:2147481640"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "2147483646\t10000,00\n2147483647\t10000,00\n");
    EXPECT_EQ(run({"--years", "5", "--rows", "0:1"}).out, "Год\tСумма\n2011\t10000,00\n");
}

// Points begin one year after the table does, have no header, and keep the full stop and all
// digits: 115.7625 where the table shows 115,76.
TEST(TableCommand, PrintsThePointsAsShortestDoubles) {
    const Result r = run({"--sum", "100", "--years", "3", "--rate", "10", "--inflation", "5", "--points"});
    EXPECT_EQ(r.out, "2012\t105\n2013\t110.25\n2014\t115.7625\n");
    // A completed run with one point shows none; a run that stops keeps it.
    EXPECT_EQ(run({"--years", "1", "--points"}).out, "");
    // A rate of 1000 percent multiplies by 11: 1E307 becomes 1.1e308, and the next value,
    // 1.21e309, is past the largest double, about 1.8e308.
    const Result stopped = run({"--sum", "1E307", "--years", "5", "--rate", "1000", "--inflation-off", "--points"});
    EXPECT_EQ(stopped.out, "2012\t1.1e+308\n");
    EXPECT_EQ(stopped.status, 1);
}

// The table gets one row further than the points do from the same input: 1,21E309 is printed
// although no double can hold it.
TEST(TableCommand, AnOverflowPrintsTheRowsBeforeItAndReportsIt) {
    const Result r = run({"--sum", "1E307", "--years", "5", "--rate", "1000", "--inflation-off"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Год\tСумма\n2011\t1E307\n2012\t1,1E308\n2013\t1,21E309\n");
    EXPECT_EQ(r.err, "Floating point overflow.\n");
}

struct FailureCase {
    std::vector<std::string_view> arguments;
    // 2 goes with reports that begin with the command's name, about arguments it refuses; 1 with
    // those that do not, such as a year count that is no integer or an overflow.
    int status;
    const char *err_begins;
};

void PrintTo(const FailureCase &c, std::ostream *os) {
    for (std::string_view argument : c.arguments) *os << argument << ' ';
}

class RefusedRuns : public testing::TestWithParam<FailureCase> {};

TEST_P(RefusedRuns, PrintNoRows) {
    const Result r = run(GetParam().arguments);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_EQ(r.out, "");
    // Searching backwards from position 0 can match only there, so this tests the beginning and
    // leaves the usage text after it open.
    EXPECT_EQ(r.err.rfind(GetParam().err_begins, 0), 0u) << r.err;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Arguments, RefusedRuns, testing::Values(
    FailureCase{{"--years", "-3"}, 1, "Fixed row count must be less than row count.\n"},
    FailureCase{{"--years", "99999999999"}, 1, "'99999999999' is not a valid integer value.\n"},
    FailureCase{{"--sum", "1E4999"}, 1, "Floating point overflow.\n"},
    FailureCase{{"--sum", "1,5", "--decimal-separator", "."}, 2, "mirtal-table: --sum '1,5' is not a decimal number\nusage:"},
    FailureCase{{"--sum", ""}, 2, "mirtal-table: --sum '' is not a decimal number\nusage:"},
    FailureCase{{"--sum", "abc"}, 2, "mirtal-table: --sum 'abc' is not a decimal number\nusage:"},
    FailureCase{{"--rate", "abc"}, 2, "mirtal-table: --rate 'abc' is not a decimal number\nusage:"},
    FailureCase{{"--inflation", "1.5"}, 2, "mirtal-table: --inflation '1.5' is not a decimal number\nusage:"},
    FailureCase{{"--format", "xlsx"}, 2, "mirtal-table: --format takes tab or csv"},
    FailureCase{{"--rows", "5:2"}, 2, "mirtal-table: --rows takes A:B"},
    FailureCase{{"--rows", "-1:2"}, 2, "mirtal-table: --rows takes A:B"},
    FailureCase{{"--years"}, 2, "mirtal-table: --years needs a value"},
    FailureCase{{"--decimal-separator", ",,"}, 2, "mirtal-table: --decimal-separator takes one character"},
    FailureCase{{"--points", "--rows", "1:2"}, 2, "mirtal-table: --rows goes with the table"},
    FailureCase{{"--points", "--both"}, 2, "mirtal-table: --both goes with the table"},
    FailureCase{{"--first-year-reaching", "1.5"}, 2, "mirtal-table: --first-year-reaching '1.5' is not a decimal number\nusage:"},
    FailureCase{{"--first-year-reaching", "1", "--points"}, 2, "mirtal-table: --first-year-reaching prints one row"},
    FailureCase{{"--first-year-reaching", "1", "--rows", "1:2"}, 2, "mirtal-table: --first-year-reaching prints one row"},
    FailureCase{{"--first-year-reaching", "1E7", "--years", "3"}, 1, "No year reaches 1E7: the last, 2014, ends at 11576,25.\n"},
    FailureCase{{"--colour"}, 2, "mirtal-table: unknown argument '--colour'"}));
// clang-format on

// Never misleading: a separator that would make numbers or rows read as
// something else, a sum sought past the run's stop, rows past the table's
// end, a number beyond the extended range: each is said, with its status.
// clang-format off
INSTANTIATE_TEST_SUITE_P(NeverMisleading, RefusedRuns, testing::Values(
    FailureCase{{"--decimal-separator", "0"}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", "9"}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", "E"}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", "e"}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", "+"}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", "-"}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", " "}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", "\t"}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", "\n"}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", "\r"}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", "\u0085"}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", "\u2028"}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", ";"}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", "\""}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--decimal-separator", "\u200F"}, 2, "mirtal-table: --decimal-separator takes a character that is not part of a number"},
    FailureCase{{"--inflation-off", "--years", "100000", "--first-year-reaching", "1e309"}, 1,
                "No year reaches 1e309 before the run stopped: the last, 7744, ends at 1,9893742418027E308. Floating point overflow.\n"},
    FailureCase{{"--rows", "5000:6000"}, 1, "Rows 5000 to 6000 are past the end of the table: its last row is 1001, the year 3011.\n"},
    FailureCase{{"--years", "0", "--rows", "2:2"}, 1, "Row 2 is past the end of the table: its last row is 1, the year 2011.\n"},
    // A run that stopped says why its rows end.
    FailureCase{{"--sum", "1E307", "--years", "5", "--rate", "1000", "--inflation-off", "--rows", "4:5"}, 1, "Floating point overflow.\n"},
    FailureCase{{"--rate", "1E4999"}, 2, "mirtal-table: --rate '1E4999' is a number beyond the extended range\nusage:"},
    FailureCase{{"--inflation", "-1E4999"}, 2, "mirtal-table: --inflation '-1E4999' is a number beyond the extended range\nusage:"},
    FailureCase{{"--first-year-reaching", "1E4999"}, 2, "mirtal-table: --first-year-reaching '1E4999' is a number beyond the extended range\nusage:"}));
// clang-format on

// Rows that are there are printed, those past the end left out: a range may reach past it.
TEST(TableCommand, PrintsTheRowsAskedThatTheTableHas) {
    const Result r = run({"--sum", "100", "--years", "3", "--rate", "10", "--inflation", "5", "--rows", "3:9"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "2013\t110,25\n2014\t115,76\n");
    EXPECT_EQ(r.err, "");
}

// The separators numbers and rows are not made of are taken.
TEST(TableCommand, TakesASeparatorThatIsNoPartOfNumbersOrRows) {
    for (const char *separator : {".", "'", "/", "\u00B7", "\u066B"}) {
        const Result r = run({"--sum", std::string("2") + separator + "5", "--years", "0", "--decimal-separator", separator});
        EXPECT_EQ(r.status, 0) << separator;
        EXPECT_EQ(r.out, std::string("Год\tСумма\n2011\t2") + separator + "50\n") << separator;
    }
}

// Read as the window reads its fields: the invisible format characters a copy brings along are no part of a number.
TEST(TableCommand, ReadsTheTextsAsTheyShow) {
    const Result r = run({"--sum", "\u200F100\u200E", "--years", "\uFEFF3", "--rate", "1\u200B0", "--inflation",
                          "\u20665\u2069"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Год\tСумма\n2011\t100,00\n2012\t105,00\n2013\t110,25\n2014\t115,76\n");
    EXPECT_EQ(run({"--sum", "100", "--years", "3", "--rate", "10", "--inflation", "5", "--first-year-reaching",
                   "\u200E110,25"}).out,
              "Год\tСумма\n2013\t110,25\n");
}

// A megabyte on the command line is echoed as its first 40 bytes, wherever it is refused.
TEST(TableCommand, EchoesARefusedArgumentAsItsStartAlone) {
    const std::string megabyte(1 << 20, 'x'), never_reached = "1" + std::string(4000, '0');
    const std::vector<std::vector<std::string_view>> refused = {
        {megabyte}, {"--sum", megabyte}, {"--rate", megabyte}, {"--years", megabyte}, {"--first-year-reaching", megabyte},
        {"--years", "3", "--first-year-reaching", never_reached}};
    for (const auto &arguments : refused) {
        const Result r = run(arguments);
        EXPECT_NE(r.status, 0);
        EXPECT_LT(r.err.size(), 4096u) << arguments.front();
        EXPECT_EQ(r.err.find(std::string(41, 'x')), std::string::npos) << arguments.front();
    }
    EXPECT_EQ(run({megabyte}).err.rfind("mirtal-table: unknown argument '" + std::string(40, 'x') + "...'\n", 0), 0u);
    EXPECT_EQ(run({"--years", "3", "--first-year-reaching", never_reached}).err,
              "No year reaches " + never_reached.substr(0, 40) + "...: the last, 2014, ends at 11576,25.\n");
}

// The header and the one row of the first year reaching the sum, exactly.
TEST(TableCommand, PrintsTheFirstYearReachingASum) {
    const auto reaching = [](std::string_view sum, std::string_view inflation) {
        return run({"--sum", "100", "--years", "3", "--rate", "10", "--inflation", inflation, "--first-year-reaching", sum});
    };
    EXPECT_EQ(reaching("110,25", "5").out, "Год\tСумма\n2013\t110,25\n");
    // 7E-18 above the 2013 sum, while doubles near 110 lie about 1.4E-14 apart. Compared as
    // doubles the two would be equal and the answer 2013.
    EXPECT_EQ(reaching("110,250000000000000007", "5").out, "Год\tСумма\n2014\t115,76\n");
    EXPECT_EQ(reaching("100", "5").out, "Год\tСумма\n2011\t100,00\n");
    EXPECT_EQ(reaching("50", "5").out, "Год\tСумма\n2011\t100,00\n");
    // A shrinking run reaches a sum at or below it.
    EXPECT_EQ(reaching("90", "15").out, "Год\tСумма\n2014\t85,74\n");
    // Losing 5 percent a year, the run goes 100, 95, 90.25, 85.7375: it passes 90 in 2014 and does
    // not get to 0.
    EXPECT_EQ(reaching("0", "15").status, 1);

    // Losing 1 percent a year, 1E300 falls to 1 after roughly 68,700 years. The test leaves the
    // year open and checks the header and that one row follows.
    const Result largest = run({"--sum", "1E300", "--years", "2147481636", "--rate", "1", "--inflation", "2",
                                "--first-year-reaching", "1", "--format", "csv"});
    EXPECT_EQ(largest.status, 0);
    EXPECT_EQ(largest.out.rfind("Год;Сумма\r\n", 0), 0u);
    EXPECT_EQ(std::count(largest.out.begin(), largest.out.end(), '\n'), 2);
    // Multiplying by 0.99 cannot take a positive sum below zero, so -1 is out of reach of even the
    // longest table.
    const Result never = run({"--sum", "1E300", "--years", "2147481636", "--rate", "1", "--inflation", "2",
                              "--first-year-reaching", "-1"});
    EXPECT_EQ(never.status, 1);
    EXPECT_EQ(never.out, "");
    EXPECT_EQ(never.err, "No year reaches -1: the last, 2147483647, ends at 0,00.\n");
}

TEST(TableCommand, ReadsAndWritesWithTheSeparatorItIsGiven) {
    // The option overrides the comma that the helper passes in. Zero years leave only the starting
    // row.
    const Result r = run({"--sum", "2.5", "--years", "0", "--decimal-separator", "."});
    EXPECT_EQ(r.out, "Год\tСумма\n2011\t2.50\n");
}

// A pasted sum of thousands of digits starts the run at the number it spells.
TEST(TableCommand, StartsFromALongSumAsItReads) {
    const std::string ones = "0," + std::string(5200, '1');
    const Result r = run({"--sum", ones, "--years", "1", "--rate", "100", "--inflation-off"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Год\tСумма\n2011\t0,11\n2012\t0,22\n");
}

TEST(TableCommand, HelpPrintsTheUsage) {
    const Result r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: mirtal-table", 0), 0u);
    for (const char *option : {"--format tab|csv", "--version", "--points", "--rows A:B", "--first-year-reaching SUM", "is refused",
                               "3 the output", "--both", "Без учета инфляции"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// RFC 4180 with the field separator that does not clash with the decimal one.
TEST(TableCommand, WritesCsvAsTheWindowSavesIt) {
    EXPECT_EQ(run({"--sum", "100,5", "--years", "1", "--rate", "10", "--inflation", "5", "--format", "csv"}).out,
              "Год;Сумма\r\n2011;100,50\r\n2012;105,53\r\n");
    EXPECT_EQ(run({"--sum", "100.5", "--years", "1", "--decimal-separator", ".", "--format", "csv"}).out,
              "Год,Сумма\r\n2011,100.50\r\n2012,105.53\r\n");
    // Points keep the full stop, yet the field separator still follows the comma setting, hence
    // the semicolon.
    EXPECT_EQ(run({"--sum", "100", "--years", "2", "--rate", "10", "--inflation", "5", "--points", "--format", "csv"}).out,
              "2012;105\r\n2013;110.25\r\n");
}

}  // namespace

namespace {

// --both against the runs it puts side by side, each printed alone: the run the
// options name, and its twin with the inflation switch the other way.
struct BothCase {
    const char *name;
    std::vector<std::string_view> arguments;
};

struct OutputForm {
    const char *name;
    std::vector<std::string_view> arguments;
    char cell_separator;
};

// The run the switch names and the one it does not, as the window's switch is captioned.
std::string run_name(bool inflation_on) { return inflation_on ? "С учетом инфляции" : "Без учета инфляции"; }

std::vector<std::string_view> joined(std::vector<std::string_view> arguments, std::vector<std::string_view> more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

std::vector<std::string> lines_of(const std::string &text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Each line of a message after the run's name, as --both says it.
std::string named(const std::string &name, const std::string &message) {
    std::string said;
    for (const std::string &line : lines_of(message)) said += name + ": " + line + "\n";
    return said;
}

class BothRuns : public testing::TestWithParam<std::tuple<BothCase, bool, OutputForm>> {
protected:
    void SetUp() override {
        const auto &[c, inflation_on, form] = GetParam();
        const auto arguments = joined(c.arguments, form.arguments);
        const std::vector<std::string_view> off{"--inflation-off"};
        named_run = run(joined(arguments, inflation_on ? std::vector<std::string_view>{} : off));
        twin = run(joined(arguments, inflation_on ? off : std::vector<std::string_view>{}));
        both = run(joined(joined(arguments, inflation_on ? std::vector<std::string_view>{} : off), {"--both"}));
        named_name = run_name(inflation_on);
        twin_name = run_name(!inflation_on);
    }

    Result named_run, twin, both;
    std::string named_name, twin_name;
};

// Beside the named run's rows as it prints them alone, each cell of the twin's
// column is the twin's own, past its stop empty; the header names the twin.
// Past the named run's stop the twin's rows go on, the named run's cells empty.
// Each run's stop is said after its name, and the status is the named run's.
TEST_P(BothRuns, PrintTheTwinsOwnCellsBesideTheNamedRunsRows) {
    const char separator = std::get<2>(GetParam()).cell_separator;
    // A CSV row ends in CR LF: the CR stays at the end of the line.
    const std::string end = separator == '\t' ? "" : "\r";
    const auto cells = [&end](const std::string &line) { return line.substr(0, line.size() - end.size()); };
    const std::vector<std::string> named_lines = lines_of(named_run.out), twin_lines = lines_of(twin.out),
                                   both_lines = lines_of(both.out);
    // The rows go on while either run has them; past a run's stop its cell is empty.
    ASSERT_EQ(both_lines.size(), std::max(named_lines.size(), twin_lines.size()));
    for (std::size_t k = 0; k < both_lines.size(); ++k) {
        std::string twin_cell;
        if (k < twin_lines.size())
            twin_cell = twin_lines[k].starts_with("Год") ? twin_name
                                                          : cells(twin_lines[k]).substr(twin_lines[k].find(separator) + 1);
        const std::string year_and_named =
            k < named_lines.size() ? cells(named_lines[k]) : twin_lines[k].substr(0, twin_lines[k].find(separator) + 1);
        ASSERT_EQ(both_lines[k], year_and_named + separator + twin_cell + end) << "line " << k;
    }
    EXPECT_EQ(both.err, named(named_name, named_run.err) + named(twin_name, twin.err));
    EXPECT_EQ(both.status, named_run.status);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(TableCommand, BothRuns, testing::Combine(
    testing::Values(
        BothCase{"Growing", {"--years", "300"}},
        BothCase{"Shrinking", {"--years", "300", "--rate", "1", "--inflation", "4"}},
        BothCase{"Flat", {"--years", "300", "--rate", "7", "--inflation", "7"}},
        BothCase{"NegativeRate", {"--years", "300", "--rate", "-5", "--inflation", "3"}},
        // Without inflation the sums pass the largest double in 7744, with it never.
        BothCase{"OverflowingWithoutInflation", {"--years", "8000", "--inflation", "4"}},
        BothCase{"OverflowingBoth", {"--sum", "1E307", "--years", "5", "--rate", "1000"}},
        BothCase{"RowsAcrossTheStop", {"--years", "8000", "--inflation", "4", "--rows", "5730:5740"}},
        BothCase{"LargestFlatBoth", {"--years", "2147481636", "--rate", "0", "--inflation", "0", "--rows", "2147481630:2147481640"}},
        BothCase{"LargestTwinStopped", {"--years", "2147481636", "--rate", "7", "--inflation", "7", "--rows", "2147481635:2147481637"}},
        BothCase{"HeaderAlone", {"--years", "3", "--rows", "0:0"}}),
    testing::Bool(),
    testing::Values(OutputForm{"Tab", {}, '\t'},
                    OutputForm{"Csv", {"--format", "csv"}, ';'},
                    OutputForm{"CsvFullStop", {"--format", "csv", "--decimal-separator", "."}, ','})),
    [](const auto &test) {
        return std::string(std::get<0>(test.param).name) + (std::get<1>(test.param) ? "WithInflation" : "WithoutInflation") +
               std::get<2>(test.param).name;
    });
// clang-format on

// The twin that stops where the named run goes on, in the program's own words.
TEST(TableCommand, BothSaysTheTwinsStopAfterItsName) {
    const Result r = run({"--years", "8000", "--inflation", "4", "--both", "--rows", "5733:5736"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "7743\t3,37820651899344E218\t1,76050817858646E308\n"
                     "7744\t3,68224510570285E218\t1,9893742418027E308\n"
                     "7745\t4,0136471652161E218\t\n"
                     "7746\t4,37487541008555E218\t\n");
    EXPECT_EQ(r.err, "Без учета инфляции: Floating point overflow.\n");
}

struct ReachingCase {
    const char *name;
    std::vector<std::string_view> arguments;
};

class BothRunsReaching : public testing::TestWithParam<std::tuple<ReachingCase, bool>> {};

// Each run's answer as it gives it alone: its row after its name, below the
// header; a sum it never reaches said on standard error after its name.
TEST_P(BothRunsReaching, AnswerEachAsItAnswersAlone) {
    const auto &[c, inflation_on] = GetParam();
    const std::vector<std::string_view> on{}, off{"--inflation-off"};
    const Result named_run = run(joined(c.arguments, inflation_on ? on : off)),
                 twin = run(joined(c.arguments, inflation_on ? off : on)),
                 both = run(joined(joined(c.arguments, inflation_on ? on : off), {"--both"}));
    std::string rows;
    for (const auto &[name, alone] : {std::pair{run_name(inflation_on), &named_run}, {run_name(!inflation_on), &twin}}) {
        if (alone->status == 0) rows += name + "\t" + lines_of(alone->out).at(1) + "\n";
    }
    EXPECT_EQ(both.out, rows.empty() ? "" : "\tГод\tСумма\n" + rows);
    EXPECT_EQ(both.err, named(run_name(inflation_on), named_run.err) + named(run_name(!inflation_on), twin.err));
    EXPECT_EQ(both.status, named_run.status);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(TableCommand, BothRunsReaching, testing::Combine(
    testing::Values(
        ReachingCase{"BothReach", {"--first-year-reaching", "1000000"}},
        ReachingCase{"OnlyWithoutInflation", {"--years", "2000", "--first-year-reaching", "1E100"}},
        ReachingCase{"NeitherBeforeTheirStops", {"--years", "100000", "--first-year-reaching", "1e309"}},
        ReachingCase{"ShrinkingAndGrowing", {"--rate", "5", "--first-year-reaching", "5000"}}),
    testing::Bool()),
    [](const auto &test) {
        return std::string(std::get<0>(test.param).name) + (std::get<1>(test.param) ? "WithInflation" : "WithoutInflation");
    });
// clang-format on

TEST(TableCommand, BothAnswersTheFirstYearReachingASumForEachRun) {
    const Result r = run({"--first-year-reaching", "1000000", "--both", "--format", "csv"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with(";Год;Сумма\r\nС учетом инфляции;2106;1030346,76\r\nБез учета инфляции;")) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3);
}

}  // namespace

namespace {

// The texts come from the caller and may hold any byte; the report must not stop at a NUL.
TEST(TableCommand, ReportsTheCallersTextWholeEvenWithANulInIt) {
    using namespace std::string_literals;
    // The s suffix takes the length from the literal, so all three bytes arrive; a conversion from
    // a plain pointer would stop at the NUL.
    const std::string years = "1\0x"s;
    const Result refused = run({"--years", years});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "'1\0x' is not a valid integer value.\n"s);

    const std::string rate = "1\0"s;
    const Result unreadable = run({"--rate", rate});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_TRUE(unreadable.err.starts_with("mirtal-table: --rate '1\0' is not a decimal number\n"s)) << unreadable.err;
}

}  // namespace

namespace {

// A disk that takes `room` bytes and then fails as a full one does, counting
// what is still tried after that.
struct FullDisk {
    std::size_t room;
    std::string taken;
    bool full = false;
    int writes_after_full = 0;

    // The stream keeps a pointer to this object, which must therefore stay in place until the
    // stream is closed.
    std::FILE *open() {
        cookie_io_functions_t io{};
        io.write = [](void *cookie, const char *data, std::size_t size) -> ssize_t {
            auto &disk = *static_cast<FullDisk *>(cookie);
            if (disk.full) ++disk.writes_after_full;
            // A block of 74 bytes with 30 left is cut to 30 and marks the disk full; one that fits
            // exactly does not, and the next one does.
            const std::size_t fits = std::min(size, disk.room - disk.taken.size());
            disk.taken.append(data, fits);
            if (fits < size) {
                disk.full = true;
                errno = ENOSPC;
            }
            // A count below size is how the callback tells stdio that the write failed;
            // fopencookie allows no negative result.
            return static_cast<ssize_t>(fits);
        };
        return fopencookie(this, "w", io);
    }
};

struct WriteFailureCase {
    std::vector<std::string_view> arguments;
    // Must be less than the output, or nothing fails. The table for --years 3 has 74 bytes: a
    // header of 18 and four rows of 14.
    std::size_t room;
};

void PrintTo(const WriteFailureCase &c, std::ostream *os) {
    for (std::string_view argument : c.arguments) *os << argument << ' ';
    *os << "into " << c.room << " bytes";
}

class WriteFailures : public testing::TestWithParam<WriteFailureCase> {};

// Said in one line with its reason, whether the last piece or one in the middle
// of a table of two billion rows (40 GB) or of a million points failed, and
// nothing more is tried after it.
TEST_P(WriteFailures, AreSaidAndEndTheRun) {
    FullDisk disk{GetParam().room, {}};
    std::FILE *out = disk.open();
    std::FILE *err = std::tmpfile();
    const int status = table_command::run(GetParam().arguments, number_text::DecimalSeparator(','), out, err);
    // Looked at before the stream is closed, because closing may try once more to flush what stdio
    // still holds.
    EXPECT_EQ(disk.writes_after_full, 0);
    // Failed output outranks the run's own result: the 1E307 case would otherwise end with 1 and
    // an overflow message.
    EXPECT_EQ(status, 3);
    EXPECT_EQ(contents(err), "mirtal-table: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(disk.taken.size(), disk.room);
    std::fclose(out);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(TableCommand, WriteFailures, testing::Values(
    WriteFailureCase{{"--years", "3"}, 0},
    WriteFailureCase{{"--years", "3"}, 30},
    WriteFailureCase{{"--years", "2147481636", "--rate", "7", "--inflation", "7"}, 1 << 20},
    WriteFailureCase{{"--years", "1000000", "--rate", "1", "--inflation", "2", "--points"}, 1 << 20},
    WriteFailureCase{{"--years", "2147481636", "--rate", "7", "--inflation", "7", "--format", "csv"}, 0},
    WriteFailureCase{{"--years", "2147481636", "--rate", "0", "--inflation", "0", "--both"}, 1 << 20},
    WriteFailureCase{{"--sum", "1E307", "--years", "5", "--rate", "1000", "--inflation-off"}, 10},
    WriteFailureCase{{"--help"}, 100},
    WriteFailureCase{{"--version"}, 0}));
// clang-format on

// The built program as a shell runs it: into /dev/full, and into a pipe whose
// reader goes after the first line, with SIGPIPE as the shell leaves it and ignored.
struct ProgramCase {
    const char *name;
    const char *output;  // a file, or nullptr for the pipe
    bool ignore_sigpipe;
    int exit_status;  // -1: killed by SIGPIPE
    const char *err;
};

void PrintTo(const ProgramCase &c, std::ostream *os) { *os << c.name; }

class TheProgram : public testing::TestWithParam<ProgramCase> {};

TEST_P(TheProgram, EndsAtOnceWhenItsOutputFails) {
    const ProgramCase &c = GetParam();
    // The largest table: 40 GB, two billion rows.
    std::vector<const char *> command{MIRTAL_TABLE_COMMAND, "--years", "2147481636", "--rate", "7", "--inflation", "7",
                                      nullptr};
    std::FILE *err = std::tmpfile();
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (c.output)
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, c.output, O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&files, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files, fileno(err), STDERR_FILENO);
    // If the program kept its copy of the read end, the pipe would still have a reader after the
    // test closes its own, and writes would block instead of failing.
    posix_spawn_file_actions_addclose(&files, pipe_ends[0]);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t sigpipe;
    sigemptyset(&sigpipe);
    sigaddset(&sigpipe, SIGPIPE);
    // An ignored signal stays ignored in the program; SETSIGDEF puts it back to the default.
    const auto callers_sigpipe = std::signal(SIGPIPE, c.ignore_sigpipe ? SIG_IGN : SIG_DFL);
    posix_spawnattr_setsigdefault(&attributes, &sigpipe);
    posix_spawnattr_setflags(&attributes, c.ignore_sigpipe ? 0 : POSIX_SPAWN_SETSIGDEF);
    pid_t program = 0;
    const int spawned = posix_spawnp(&program, command[0], &files, &attributes, const_cast<char **>(command.data()), environ);
    // The setting belongs to the whole test process, so it goes back as soon as the program has
    // started with its own copy.
    std::signal(SIGPIPE, callers_sigpipe);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    // With a write end still open here, the read below would wait forever if the program ended
    // before a full line.
    close(pipe_ends[1]);
    // Comes after the clean-up because a failed ASSERT leaves the function at once.
    ASSERT_EQ(spawned, 0);

    if (!c.output) {  // head -1
        std::string first_line;
        for (char ch = 0; ch != '\n' && read(pipe_ends[0], &ch, 1) == 1;) first_line += ch;
        EXPECT_EQ(first_line, "Год\tСумма\n");
    }
    // With the last reader gone, the next write raises SIGPIPE, or fails with EPIPE where the
    // signal is ignored.
    close(pipe_ends[0]);
    // The whole table would take minutes; a program still running after 20 s is not stopping.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(program, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(program, SIGKILL);
            waitpid(program, &status, 0);
            FAIL() << "still running 20 s after its output failed";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (c.exit_status < 0) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
    } else {
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.exit_status);
    }
    EXPECT_EQ(contents(err), c.err);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(TableCommand, TheProgram, testing::Values(
    ProgramCase{"IntoDevFull", "/dev/full", false, 3,
                "mirtal-table: cannot write to standard output: No space left on device\n"},
    ProgramCase{"IntoAPipeClosedEarly", nullptr, false, -1, ""},
    ProgramCase{"IntoAPipeClosedEarlyWithSigpipeIgnored", nullptr, true, 3, ""}));
// clang-format on

// The built program under a locale: it reads and writes numbers with the
// locale's separator, and with the full stop when the locale is not installed.
struct LocaleCase {
    const char *name;
    const char *locale;
    bool installed;  // by the tests' dependencies; a name no system installs otherwise
    const char *base_row;
};

void PrintTo(const LocaleCase &c, std::ostream *os) { *os << c.locale; }

class TheLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(TheLocale, GivesTheSeparator) {
    const LocaleCase &c = GetParam();
    const locale_t found = newlocale(LC_ALL_MASK, c.locale, locale_t{});
    const bool installed = found != locale_t{};
    if (installed) freelocale(found);
    if (c.installed && !installed) GTEST_SKIP() << c.locale << " is not installed here";
    // After the skip above, this fails only if a name meant to be missing exists after all.
    ASSERT_EQ(installed, c.installed) << c.locale;

    // LC_ALL outranks LANG and the other LC_ variables, so those may be passed on; an inherited
    // LC_ALL is left out so that the name occurs once.
    std::vector<std::string> environment{std::string("LC_ALL=") + c.locale};
    for (char **variable = environ; *variable; ++variable)
        if (!std::string_view(*variable).starts_with("LC_ALL=")) environment.emplace_back(*variable);
    // Points into the strings above, so it is filled only when environment has stopped growing;
    // reallocation would move them.
    std::vector<char *> envp;
    for (std::string &variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<const char *> command{MIRTAL_TABLE_COMMAND, "--sum", "2", "--years", "0", nullptr};
    std::FILE *out = std::tmpfile();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, fileno(out), STDOUT_FILENO);
    pid_t program = 0;
    const int spawned =
        posix_spawnp(&program, command[0], &files, nullptr, const_cast<char **>(command.data()), envp.data());
    posix_spawn_file_actions_destroy(&files);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    waitpid(program, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(contents(out), std::string("Год\tСумма\n") + c.base_row + "\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(TableCommand, TheLocale, testing::Values(
    LocaleCase{"Comma", "ru_RU.UTF-8", true, "2011\t2,00"},
    LocaleCase{"FullStop", "C.UTF-8", true, "2011\t2.00"},
    LocaleCase{"CommaNotInstalled", "ru_ZZ.UTF-8", false, "2011\t2.00"}),
    [](const testing::TestParamInfo<LocaleCase> &test) { return std::string(test.param.name); });
// clang-format on

}  // namespace
