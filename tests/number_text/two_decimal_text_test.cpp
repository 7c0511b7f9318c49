/*
 * Checks the text two_decimal_text writes for extended values: a table of fixed, exponent and
 * special forms, then halfway cases, other separators, an invalid encoding, changed rounding modes
 * and random values against a model. Most checks go through text_of, which fixes the comma as
 * separator. The last test covers the capacity limit of SumText.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>

#include "number_text/read_decimal.h"
#include "number_text/two_decimal_text.h"
#include "support/decimal_model.h"
#include "support/extended_literal.h"

namespace {

using number_text::two_decimal_text;

constexpr number_text::DecimalSeparator comma(',');

std::string text_of(long double value) { return two_decimal_text(extended(value), comma).str(); }
// Keeps only the value and drops the rest of the reading, so a malformed text would go unnoticed
// here; pass well-formed ones.
long double read(const char *text) { return static_cast<long double>(number_text::read_decimal(text, comma).value); }

struct TextCase {
    long double value;
    const char *expected;
};

void PrintTo(const TextCase &c, std::ostream *os) { *os << c.expected; }

class TwoDecimalText : public testing::TestWithParam<TextCase> {};

// Fixed form lasts while the rounded value stays below 1E18: 999999999999999999.5 rounds up to it
// and becomes "1E18". The exponent form keeps at most 15 significant digits, and a negative value
// that rounds to zero loses its sign.
TEST_P(TwoDecimalText, WritesTheTableForm) { EXPECT_EQ(text_of(GetParam().value), GetParam().expected); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(CommaLocale, TwoDecimalText, testing::Values(
    TextCase{0, "0,00"},
    TextCase{-0.0L, "0,00"},
    TextCase{0.05L, "0,05"},
    TextCase{0.004L, "0,00"},
    TextCase{0.006L, "0,01"},
    TextCase{0.125L, "0,13"},
    TextCase{123.456L, "123,46"},
    TextCase{100, "100,00"},
    TextCase{10000, "10000,00"},
    TextCase{-0.004L, "0,00"},
    TextCase{-0.006L, "-0,01"},
    TextCase{0.995L, "1,00"},
    TextCase{9.995L, "10,00"},
    TextCase{99999.999L, "100000,00"},
    TextCase{1e18L, "1E18"},
    TextCase{1.5e25L, "1,5E25"},
    TextCase{-1.5e25L, "-1,5E25"},
    TextCase{123456789012345678e3L, "1,23456789012346E20"},
    TextCase{999999999999999999.0L, "999999999999999999,00"},
    TextCase{999999999999999999.5L, "1E18"},
    TextCase{123456789012345678.0L, "123456789012345678,00"},
    TextCase{12345678901234567.5L, "12345678901234567,50"},
    TextCase{1e-300L, "0,00"},
    TextCase{std::numeric_limits<long double>::denorm_min(), "0,00"},
    TextCase{static_cast<long double>(number_text::largest_extended), "1,18973149535723E4932"},
    TextCase{HUGE_VALL, "INF"},
    TextCase{-HUGE_VALL, "-INF"},
    TextCase{std::numeric_limits<long double>::quiet_NaN(), "NAN"},
    TextCase{-std::numeric_limits<long double>::quiet_NaN(), "-NAN"}));
// clang-format on

TEST(TwoDecimalText, RoundsHalfUpOnTheEighteenDigitFormOfTheStoredValue) {
    // 2.675 is stored slightly off, but its 18-digit form is exactly 2.675000...
    EXPECT_EQ(text_of(read("2,675")), "2,68");
    EXPECT_EQ(text_of(read("1,005")), "1,01");
    // Halves go away from zero, so the negative value mirrors the positive one.
    EXPECT_EQ(text_of(read("-2,675")), "-2,68");
}

TEST(TwoDecimalText, WritesTheSeparatorItIsGiven) {
    EXPECT_EQ(two_decimal_text(extended(2.5L), number_text::DecimalSeparator('.')).view(), "2.50");
    const auto arabic = number_text::DecimalSeparator::first_character_of("\xD9\xAB");
    // The expected literal is split because a hex escape takes every hex digit after it, and 5E25
    // would be read as part of \xAB.
    EXPECT_EQ(two_decimal_text(extended(-1.5e25L), arabic).view(),
              "-1\xD9\xAB"
              "5E25");
}

TEST(TwoDecimalText, EncodingsTheHardwareRefusesReadAsNotANumber) {
    if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "the encoding is written into the x87's long double";
    // An unnormal: a non-zero exponent without the explicit integer bit.
    long double unnormal = 0;
    // Little-endian: the significand is 0x4000000000000000, its top bit clear, and the exponent
    // field is 0x3FFF.
    const unsigned char bytes[10] = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};
    std::memcpy(&unnormal, bytes, sizeof bytes);
    EXPECT_EQ(text_of(unnormal), "NAN");
}

TEST(TwoDecimalText, DoesNotDependOnTheCallersRoundingMode) {
    // A halfway value, where a directed rounding mode would be most likely to change the last
    // digit.
    const long double value = read("12345,675");
    const std::string nearest = text_of(value);
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        const int saved = std::fegetround();
        std::fesetround(mode);
        const std::string text = text_of(value);
        // Restored before the check, so a failing expectation cannot leave the mode changed for
        // later tests.
        std::fesetround(saved);
        EXPECT_EQ(text, nearest);
    }
}

TEST(TwoDecimalText, AgreesWithAnExactModelOnRandomSums) {
    std::mt19937_64 random(2011);
    // Powers of ten from -8 to 44 reach values that print as zero, the fixed form and the exponent
    // form.
    std::uniform_real_distribution<double> digits_of_magnitude(-8, 44);
    for (int trial = 0; trial < 50000; ++trial) {
        long double value = std::pow(10.0L, static_cast<long double>(digits_of_magnitude(random)));
        // Moves one representable step up or towards zero, away from the computed power itself.
        value = std::nextafter(value, static_cast<long double>(random() % 2 ? HUGE_VALL : 0.0L));
        if (random() % 4 == 0) value = -value;
        char hex[64];
        std::snprintf(hex, sizeof hex, "%La", value);
        ASSERT_EQ(text_of(value), model::sum_text(value, ",")) << hex;
    }
}

}  // namespace

TEST(SumText, StopsADebugBuildOnAnAppendPastItsCapacity) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out here; the sanitize preset's debug build runs this";
#else
    const std::string full(number_text::SumText::capacity, '9');
    number_text::SumText text;
    text.append(full);
    EXPECT_EQ(text.view(), full);
    // The pattern is matched against the assertion's message, so rewording the condition inside
    // SumText breaks this test.
    EXPECT_DEATH(text.append('9'), "size_ < capacity");
    EXPECT_DEATH(number_text::SumText().append(full + "9"), "capacity - size_");
#endif
}
