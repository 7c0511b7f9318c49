#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "table_command/table_command.h"

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

std::string contents(std::FILE *file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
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
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1002);
    const std::string expected_start = "Год\tСумма\n2011\t10000,00\n2012\t10500,00\n";
    EXPECT_EQ(r.out.substr(0, expected_start.size()), expected_start);
}

TEST(TableCommand, PrintsAnyRowsOfTheLargestTableAtOnce) {
    const Result r =
        run({"--years", "2147481636", "--rate", "7", "--inflation", "7", "--rows", "2147481636:2147481640"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "2147483646\t10000,00\n2147483647\t10000,00\n");
    EXPECT_EQ(run({"--years", "5", "--rows", "0:1"}).out, "Год\tСумма\n2011\t10000,00\n");
}

TEST(TableCommand, PrintsThePointsAsShortestDoubles) {
    const Result r = run({"--sum", "100", "--years", "3", "--rate", "10", "--inflation", "5", "--points"});
    EXPECT_EQ(r.out, "2012\t105\n2013\t110.25\n2014\t115.7625\n");
    // A completed run with one point shows none; a run that stops keeps it.
    EXPECT_EQ(run({"--years", "1", "--points"}).out, "");
    const Result stopped = run({"--sum", "1E307", "--years", "5", "--rate", "1000", "--inflation-off", "--points"});
    EXPECT_EQ(stopped.out, "2012\t1.1e+308\n");
    EXPECT_EQ(stopped.status, 1);
}

TEST(TableCommand, AnOverflowPrintsTheRowsBeforeItAndReportsIt) {
    const Result r = run({"--sum", "1E307", "--years", "5", "--rate", "1000", "--inflation-off"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Год\tСумма\n2011\t1E307\n2012\t1,1E308\n2013\t1,21E309\n");
    EXPECT_EQ(r.err, "Floating point overflow.\n");
}

struct FailureCase {
    std::vector<std::string_view> arguments;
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
    FailureCase{{"--colour"}, 2, "mirtal-table: unknown argument '--colour'"}));
// clang-format on

TEST(TableCommand, ReadsAndWritesWithTheSeparatorItIsGiven) {
    const Result r = run({"--sum", "2.5", "--years", "0", "--decimal-separator", "."});
    EXPECT_EQ(r.out, "Год\tСумма\n2011\t2.50\n");
}

TEST(TableCommand, HelpPrintsTheUsage) {
    const Result r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: mirtal-table", 0), 0u);
    for (const char *option : {"--format tab|csv", "--version", "--points", "--rows A:B", "is refused"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// RFC 4180 with the field separator that does not clash with the decimal one.
TEST(TableCommand, WritesCsvAsTheWindowSavesIt) {
    EXPECT_EQ(run({"--sum", "100,5", "--years", "1", "--rate", "10", "--inflation", "5", "--format", "csv"}).out,
              "Год;Сумма\r\n2011;100,50\r\n2012;105,53\r\n");
    EXPECT_EQ(run({"--sum", "100.5", "--years", "1", "--decimal-separator", ".", "--format", "csv"}).out,
              "Год,Сумма\r\n2011,100.50\r\n2012,105.53\r\n");
    EXPECT_EQ(run({"--sum", "100", "--years", "2", "--rate", "10", "--inflation", "5", "--points", "--format", "csv"}).out,
              "2012;105\r\n2013;110.25\r\n");
}

}  // namespace

namespace {

// The texts come from the caller and may hold any byte; the report must not stop at a NUL.
TEST(TableCommand, ReportsTheCallersTextWholeEvenWithANulInIt) {
    using namespace std::string_literals;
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
