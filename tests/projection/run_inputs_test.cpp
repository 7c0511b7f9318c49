/*
 * Feeds the texts of a run's fields to read_run_inputs and checks both outcomes: numbers in
 * inputs, or no inputs and a message in failure. Single tests cover accepted texts, lenient
 * readings and the limits, while a parameterised suite pairs each refused set of fields with its
 * exact message.
 */
#include <gtest/gtest.h>

#include "projection/run_inputs.h"
#include "support/extended_literal.h"

namespace {

using projection::FieldTexts;
using projection::read_run_inputs;

// With a comma as the separator, "10000,5" reads as 10000.5, while a rate of "1.5" is refused.
constexpr number_text::DecimalSeparator comma(',');

TEST(RunInputs, ReadsTheFieldsAsTheWindowDoes) {
    const auto reading = read_run_inputs({"10000,5", " 1000", "13", "8", false}, comma);
    ASSERT_TRUE(reading.inputs);
    // 10000.5 has an exact binary form, so plain equality holds without a tolerance.
    EXPECT_EQ(reading.inputs->start_sum, extended(10000.5L));
    EXPECT_EQ(reading.inputs->years, 1000);
    EXPECT_EQ(reading.inputs->rates.rate, 13);
    EXPECT_EQ(reading.inputs->rates.inflation, 8);
    EXPECT_FALSE(reading.inputs->rates.inflation_on);
}

// Leniency has a bound: a start sum of "1E5000" gives 0 here, yet "1E4999" is refused as an
// overflow in the Fields cases.
TEST(RunInputs, UnreadableStartSumAndEmptyYearsCountAsZero) {
    for (const char *sum : {"", "abc", "1,2,3", "1E5000"}) {
        const auto reading = read_run_inputs({sum, "", "13", "8"}, comma);
        ASSERT_TRUE(reading.inputs) << sum;
        EXPECT_EQ(reading.inputs->start_sum, 0);
        EXPECT_EQ(reading.inputs->years, 0);
    }
    EXPECT_EQ(read_run_inputs({"1", "   ", "13", "8"}, comma).inputs->years, 0);
    EXPECT_EQ(read_run_inputs({"1", "-5", "13", "8"}, comma).inputs->years, -5);
}

struct RefusedCase {
    FieldTexts fields;
    const char *message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in RefusedCase's namespace.
// The quotes make a trailing blank, as in "12 ", visible.
void PrintTo(const RefusedCase &c, std::ostream *os) {
    *os << '"' << c.fields.start_sum << "\" \"" << c.fields.years << "\" \"" << c.fields.rate << "\" \""
        << c.fields.inflation << '"';
}

class RefusedInputs : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedInputs, StopTheRunBeforeItChangesAnything) {
    const auto reading = read_run_inputs(GetParam().fields, comma);
    EXPECT_FALSE(reading.inputs);
    // With "-1E4999" and "x" both bad, the overflow is expected, so the start sum's failure takes
    // precedence over the years'.
    EXPECT_EQ(reading.failure, GetParam().message);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, RefusedInputs, testing::Values(
    RefusedCase{{"1", "99999999999", "13", "8"}, "'99999999999' is not a valid integer value"},
    RefusedCase{{"1", "2147483648", "13", "8"}, "'2147483648' is not a valid integer value"},
    RefusedCase{{"1", "12 ", "13", "8"}, "'12 ' is not a valid integer value"},
    RefusedCase{{"1", "2147481637", "13", "8"}, "'2147481637' is too many years: the last year must not pass 2147483647"},
    RefusedCase{{"1", "2147483647", "13", "8"}, "'2147483647' is too many years: the last year must not pass 2147483647"},
    RefusedCase{{"1E4999", "10", "13", "8"}, "Floating point overflow"},
    RefusedCase{{"-1E4999", "x", "13", "8"}, "Floating point overflow"},
    RefusedCase{{"1", "10", "1.5", "8"}, "'1.5' is not a valid floating point value"},
    RefusedCase{{"1", "10", "13", ""}, "'' is not a valid floating point value"},
    RefusedCase{{"1", "10", "1E4999", "8"}, "Floating point overflow"}));
// clang-format on

TEST(RunInputs, QuotesAPastedMegabyteShortly) {
    // The cut falls inside the two bytes of the Cyrillic letter and moves before it.
    const std::string pasted = std::string(39, '7') + "\xD0\x96" + std::string(1 << 20, '7');
    const auto reading = read_run_inputs({"1", pasted, "13", "8"}, comma);
    // The sevens fill 39 bytes and the letter bytes 40 and 41, so a cut after byte 40 backs up to
    // 39.
    EXPECT_EQ(reading.failure, "'" + std::string(39, '7') + "...' is not a valid integer value");
}

// 2147483647 - 2147481636 = 2011, so one more year would pass the limit, and the Fields cases
// refuse 2147481637.
TEST(RunInputs, TheLargestYearCountIsTheLastThatLabelsFit) {
    const auto reading = read_run_inputs({"1", "2147481636", "7", "7"}, comma);
    ASSERT_TRUE(reading.inputs);
    EXPECT_EQ(reading.inputs->years, 2147481636);
}

}  // namespace
