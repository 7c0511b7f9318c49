#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>

#include "number_text/extended_environment.h"
#include "number_text/powers_of_ten.h"
#include "number_text/read_decimal.h"
#include "support/decimal_model.h"
#include "support/exact.h"
#include "support/extended_literal.h"

namespace {

using number_text::DecimalReading;
using number_text::read_decimal;
using Status = DecimalReading::Status;

constexpr number_text::DecimalSeparator comma(',');

struct DecimalCase {
    const char *text;
    Status status;
    long double value;  // checked when the status is not malformed
};

void PrintTo(const DecimalCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class ReadDecimal : public testing::TestWithParam<DecimalCase> {};

TEST_P(ReadDecimal, ReadsTheFormsOfANumber) {
    const auto [text, status, value] = GetParam();
    const DecimalReading reading = read_decimal(text, comma);
    EXPECT_EQ(reading.status, status) << '"' << text << '"';
    if (status != Status::malformed) {
        EXPECT_EQ(reading.value, extended(value)) << '"' << text << '"';
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(CommaLocale, ReadDecimal, testing::Values(
    DecimalCase{"10000", Status::readable, 10000},
    DecimalCase{"10000,5", Status::readable, 10000.5L},
    DecimalCase{" 5 ", Status::readable, 5},
    DecimalCase{"10000,", Status::readable, 10000},
    DecimalCase{",", Status::readable, 0},
    DecimalCase{",5", Status::readable, 0.5L},
    DecimalCase{"-,25", Status::readable, -0.25L},
    DecimalCase{"+7", Status::readable, 7},
    DecimalCase{"1e3", Status::readable, 1000},
    DecimalCase{"1E", Status::readable, 1},
    DecimalCase{"2,5E-1", Status::readable, 0.25L},
    DecimalCase{"1E+2", Status::readable, 100},
    DecimalCase{"1E4999", Status::overflow, HUGE_VALL},
    DecimalCase{"-1E4999", Status::overflow, -HUGE_VALL},
    DecimalCase{"1E-4999", Status::readable, 0},
    DecimalCase{"", Status::malformed, 0},
    DecimalCase{"   ", Status::malformed, 0},
    DecimalCase{"1,2,3", Status::malformed, 0},
    DecimalCase{"1.5", Status::malformed, 0},
    DecimalCase{"E5", Status::malformed, 0},
    DecimalCase{"1E5000", Status::malformed, 0},
    DecimalCase{"1E-5000", Status::malformed, 0},
    DecimalCase{"1 2", Status::malformed, 0},
    DecimalCase{"--1", Status::malformed, 0},
    DecimalCase{"0x10", Status::malformed, 0},
    DecimalCase{"inf", Status::malformed, 0},
    DecimalCase{"1e3x", Status::malformed, 0}));
// clang-format on

TEST(ReadDecimal, TakesTheSeparatorItIsGiven) {
    EXPECT_EQ(read_decimal("2.5", number_text::DecimalSeparator('.')).value, extended(2.5L));
    EXPECT_EQ(read_decimal("2,5", number_text::DecimalSeparator('.')).status, Status::malformed);
    const auto arabic = number_text::DecimalSeparator::first_character_of("\xD9\xAB");
    EXPECT_EQ(read_decimal("2\xD9\xAB"
                           "5",
                           arabic)
                  .value,
              extended(2.5L));
    EXPECT_EQ(read_decimal("2\xD9", arabic).status, Status::malformed);
}

// With at most 19 digits the accumulation is exact, and with |p| <= 27 the
// power of ten is exact too: the one scaling step then rounds once, so the
// result must be the nearest extended value to the exact rational.
TEST(ReadDecimal, ShortTextsReadAsTheNearestExtendedValue) {
    std::mt19937_64 random(20111);
    int checked = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const int digit_count = 1 + static_cast<int>(random() % 19);
        std::string digits;
        for (int i = 0; i < digit_count; ++i) digits += static_cast<char>('0' + random() % 10);
        const int point = static_cast<int>(random() % static_cast<unsigned>(digit_count + 1));
        const int exponent = static_cast<int>(random() % 41) - 20;
        const auto cut = static_cast<std::size_t>(point);
        const std::string text = digits.substr(0, cut) + "," + digits.substr(cut) + "E" + std::to_string(exponent);
        const long scale = exponent - (digit_count - point);
        if (scale < -27 || scale > 27) continue;

        mpq_class exact_value{mpz_class(digits, 10)};
        if (scale >= 0)
            exact_value *= exact::power_of_ten(static_cast<unsigned long>(scale));
        else
            exact_value /= exact::power_of_ten(static_cast<unsigned long>(-scale));
        exact_value.canonicalize();

        const DecimalReading reading = read_decimal(text, comma);
        ASSERT_EQ(reading.status, Status::readable) << text;
        ASSERT_EQ(reading.value, extended(exact::nearest_extended(exact_value))) << text;
        ++checked;
    }
    EXPECT_GT(checked, 10000);
}

// The powers a reading scales by without calling scale_by_power_of_ten must
// give what that call gives, at both ends of them and past.
TEST(ReadDecimal, ScalesAsScaleByPowerOfTenDoesForEveryPower) {
    const number_text::Extended mantissa = read_decimal("1234567890123456789", comma).value;
    for (int p = -40; p <= 40; ++p) {
        const std::string text = "1234567890123456789E" + std::to_string(p);
        const number_text::Extended scaled =
            number_text::in_extended_environment([&] { return number_text::scale_by_power_of_ten(mantissa, p); });
        EXPECT_EQ(read_decimal(text, comma).value, scaled) << text;
    }
}

// Past 2^64 every step of value * 10 + digit rounds, in two operations.
TEST(ReadDecimal, LongMantissasRoundAtEveryStepPastTwoToThe64) {
    if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "its expected value is computed on the x87's own long double";
    const std::string text = "123456789012345678901234567890";
    long double expected = 12345678901234567890.0L;  // 20 digits, exact below 2^64
    for (char digit : text.substr(20)) {
        expected = expected * 10;
        expected = expected + (digit - '0');
    }
    EXPECT_EQ(read_decimal(text, comma).value, extended(expected));
    // The exact value lies elsewhere: the steps do round.
    EXPECT_NE(exact::rational(expected), mpq_class(mpz_class(text, 10)));
}

TEST(ReadDecimal, NumbersBelowTheRangeReadAsZeroOrDenormals) {
    const DecimalReading tiny = read_decimal("1E-500", comma);
    EXPECT_EQ(tiny.status, Status::readable);
    EXPECT_NEAR(static_cast<double>(tiny.value * extended(1e500L)), 1.0, 1e-15);
    EXPECT_EQ(read_decimal("-1E-4999", comma).value, extended(0.0L));
    EXPECT_EQ(read_decimal("-1E-4999", comma).status, Status::readable);
}

// 200 nines after the separator and E-4919 take the scaling to 10^-5119, the
// last power the tables reach; E-4920 to 10^-5120, the first it takes for 0,
// where the text's own value stands.
TEST(ReadDecimal, TextsNeedingTheLastPowersOfTenReadAsTheirValues) {
    const std::string nines(200, '9');
    for (const int exponent : {-4919, -4920}) {
        const DecimalReading reading = read_decimal("0," + nines + "E" + std::to_string(exponent), comma);
        EXPECT_EQ(reading.status, Status::readable) << exponent;
        EXPECT_NEAR(static_cast<double>(reading.value * extended(std::pow(10.0L, -exponent))), 1.0, 1e-15) << exponent;
        EXPECT_TRUE(model::same_bits(reading.value, model::read_value({false, "0", nines, exponent}))) << exponent;
    }
}

TEST(ReadDecimal, DoesNotDependOnTheCallersRoundingMode) {
    const auto nearest = static_cast<long double>(read_decimal("0,1", comma).value);
    const int saved = std::fegetround();
    std::fesetround(FE_UPWARD);
    const auto upward = static_cast<long double>(read_decimal("0,1", comma).value);
    std::fesetround(saved);
    EXPECT_EQ(upward, nearest);
}

}  // namespace

namespace {

// The exact value of whole,fraction E exponent.
mpq_class exact_value(const std::string &whole, const std::string &fraction, long exponent) {
    mpq_class value{mpz_class("0" + whole + fraction, 10)};
    const long power = exponent - static_cast<long>(fraction.size());
    if (power >= 0)
        value *= exact::power_of_ten(static_cast<unsigned long>(power));
    else
        value /= exact::power_of_ten(static_cast<unsigned long>(-power));
    value.canonicalize();
    return value;
}

std::string repeated(char digit, std::size_t count) { return std::string(count, digit); }

// 1 + 2^-64, midway between 1 and the extended value after it, 1 + 2^-63:
// the fraction digits of 2^-64 = 5^64 / 10^64.
std::string half_a_last_place_above_one() {
    mpz_class five_to_the_64;
    mpz_ui_pow_ui(five_to_the_64.get_mpz_t(), 5, 64);
    const std::string digits = five_to_the_64.get_str();
    return repeated('0', 64 - digits.size()) + digits;
}

// The midpoint, then zeros to far past the 11,520 significant digits a reading
// keeps, then a 1, then more zeros: only that 1 lifts it off the tie.
std::string just_above_the_midpoint_above_one() {
    std::string fraction = half_a_last_place_above_one();
    fraction += repeated('0', 12000 - fraction.size()) + "1" + repeated('0', 3000);
    return fraction;
}

// The largest finite extended value and the threshold of overflow half a last
// place above it, as integers of 4,933 digits.
mpz_class largest_extended_integer() { return (mpz_class(1) << 64) - 1 << (16383 - 63); }
mpz_class overflow_threshold() { return ((mpz_class(1) << 65) - 1) << (16383 - 64); }

struct LongCase {
    const char *name;
    std::string whole, fraction;
    long exponent;
    bool negative;
};

void PrintTo(const LongCase &c, std::ostream *os) { *os << c.name; }

class LongTexts : public testing::TestWithParam<LongCase> {};

// Texts whose accumulated digits pass the extended range, or whose power lies
// beyond what the scaling reaches, read as the nearest extended value to what
// they spell, never as 0 or infinity while that lies within the range.
TEST_P(LongTexts, ReadAsTheNearestExtendedValueToTheNumberTheySpell) {
    const LongCase c = GetParam();
    std::string text = (c.negative ? "-" : "") + c.whole;
    if (!c.fraction.empty()) text += "," + c.fraction;
    if (c.exponent != 0) text += "E" + std::to_string(c.exponent);
    const mpq_class exact = exact_value(c.whole, c.fraction, c.exponent);
    const DecimalReading reading = read_decimal(text, comma);
    ASSERT_EQ(reading.status, Status::readable);
    ASSERT_NE(reading.value, 0);
    const long double magnitude = exact::nearest_extended(exact);
    EXPECT_EQ(reading.value, extended(c.negative ? -magnitude : magnitude));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ReadDecimal, LongTexts, testing::Values(
    LongCase{"OneNinthIn5200Ones", "0", repeated('1', 5200), 0, false},
    LongCase{"OneNinthIn20000Ones", "", repeated('1', 20000), 0, true},
    LongCase{"ThousandsOfFractionZerosAfter123", "123", repeated('0', 5200), 0, false},
    LongCase{"TenBillionIn5000ZerosAndAnExponent", "1" + repeated('0', 5000), "", -4990, false},
    LongCase{"BeyondThePowersTheScalingReaches", "", repeated('0', 300) + repeated('1', 4900), 0, true},
    LongCase{"FractionDigitsOnAHugeWholeNumber", "7" + repeated('3', 4000), repeated('9', 6000), -100, false},
    LongCase{"TheLargestValueAndAFraction", largest_extended_integer().get_str(), repeated('4', 5000), 0, false},
    LongCase{"JustBelowTheThresholdOfOverflow", mpz_class(overflow_threshold() - 1).get_str(), repeated('9', 5000), 0, false},
    // Ties go to the even 1; a 1 past the kept digits, zeros after it, rounds up.
    LongCase{"AMidpointFollowedByZerosOnly", "1", half_a_last_place_above_one() + repeated('0', 15000), 0, false},
    LongCase{"AMidpointAndAFarDigitFollowedByZeros", "1", just_above_the_midpoint_above_one(), 0, false},
    LongCase{"ANegativeMidpointAndAFarDigitFollowedByZeros", "1", just_above_the_midpoint_above_one(), 0, true}));
// clang-format on

TEST(ReadDecimal, LongTextsBeyondTheRangeOverflowOrReadAsZero) {
    const DecimalReading at_threshold = read_decimal(overflow_threshold().get_str(), comma);  // the tie goes to the even 2^16384
    EXPECT_EQ(at_threshold.status, Status::overflow);
    EXPECT_EQ(at_threshold.value, number_text::extended_infinity);
    const DecimalReading huge = read_decimal("-" + repeated('9', 4940), comma);
    EXPECT_EQ(huge.status, Status::overflow);
    EXPECT_EQ(huge.value, -number_text::extended_infinity);
    EXPECT_EQ(read_decimal("9" + repeated('0', 5000) + "E-67", comma).status, Status::overflow);  // 9e4933
    // 1e-5201, below half the least denormal: 0, keeping its sign.
    const DecimalReading tiny = read_decimal("-0," + repeated('0', 5200) + "1", comma);
    EXPECT_EQ(tiny.status, Status::readable);
    EXPECT_EQ(tiny.value, 0);
    EXPECT_TRUE(number_text::signbit(tiny.value));
}

// Among the denormals the rounding keeps fewer bits; MPFR rounds the same text once.
TEST(ReadDecimal, LongTextsAmongTheDenormalsReadAsTheirNearestDenormal) {
    for (const int zeros : {4930, 4940, 4949}) {
        const model::DecimalParts parts{false, "0", repeated('0', static_cast<std::size_t>(zeros)) + repeated('3', 300), 0};
        const DecimalReading reading = read_decimal("0," + parts.fraction, comma);
        EXPECT_EQ(reading.status, Status::readable) << zeros;
        EXPECT_NE(reading.value, 0) << zeros;
        EXPECT_TRUE(model::same_bits(reading.value, model::nearest_value(parts))) << zeros;
    }
}

// Where the accumulated digits stay within the range and the power within the
// scaling's, the reading is the accumulation scaled, as it always was: every
// step rounded, not the nearest value.
TEST(ReadDecimal, TextsTheAccumulationHoldsKeepItsRounding) {
    const model::DecimalParts longest_held[] = {
        {false, "0", repeated('1', 4000), 0},
        {true, repeated('9', 4932), "", 0},
        {false, repeated('7', 2000), repeated('3', 2900), -200},
    };
    for (const model::DecimalParts &parts : longest_held) {
        const std::string text = (parts.negative ? "-" : "") + parts.whole + "," + parts.fraction + "E" + std::to_string(parts.exponent);
        const DecimalReading reading = read_decimal(text, comma);
        EXPECT_EQ(reading.status, Status::readable);
        EXPECT_TRUE(model::same_bits(reading.value, model::read_value(parts))) << text.substr(0, 20);
    }
}

}  // namespace
