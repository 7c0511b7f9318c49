/*
 * Runs a table of texts through read_integer and compares each whole result, success flag and
 * value together. Leading blanks, a sign and leading zeros are accepted, while a trailing blank or
 * any other leftover character refuses the entire text.
 */
#include <gtest/gtest.h>

#include "number_text/read_integer.h"

namespace {

using number_text::IntegerReading;
using number_text::read_integer;

struct IntegerCase {
    const char *text;
    // A refused text is expected as {false, 0}, not as the digits before the bad character: "13,"
    // gives 0, not 13. The same holds one step past either end of the range, as with 2147483648.
    IntegerReading expected;
};

void PrintTo(const IntegerCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class ReadInteger : public testing::TestWithParam<IntegerCase> {};

TEST_P(ReadInteger, ReadsTheWholeTextOrNothing) {
    EXPECT_EQ(read_integer(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, ReadInteger, testing::Values(
    IntegerCase{"", {false, 0}},
    IntegerCase{"   ", {false, 0}},
    IntegerCase{" 12", {true, 12}},
    IntegerCase{"12 ", {false, 0}},
    IntegerCase{"+5", {true, 5}},
    IntegerCase{"-5", {true, -5}},
    IntegerCase{"007", {true, 7}},
    IntegerCase{"2147483647", {true, 2147483647}},
    IntegerCase{"2147483648", {false, 0}},
    IntegerCase{"-2147483648", {true, -2147483647 - 1}},
    IntegerCase{"-2147483649", {false, 0}},
    IntegerCase{"99999999999999999999999", {false, 0}},
    IntegerCase{"13,", {false, 0}},
    IntegerCase{"1.5", {false, 0}},
    IntegerCase{"+", {false, 0}},
    IntegerCase{"- 5", {false, 0}},
    IntegerCase{"$1F", {false, 0}},
    IntegerCase{"0x1F", {false, 0}},
    IntegerCase{"1e3", {false, 0}}));
// clang-format on

}  // namespace
