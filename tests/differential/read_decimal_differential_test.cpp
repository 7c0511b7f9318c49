#include <gtest/gtest.h>

#include <iostream>
#include <limits>
#include <random>
#include <string>

#include "support/decimal_model.h"
#include "random_decimal.h"
#include "number_text/read_decimal.h"

namespace {

using model::random_decimal;
using model::RandomDecimal;
using number_text::DecimalReading;
using number_text::DecimalSeparator;

bool is_80_bit() { return std::numeric_limits<long double>::digits == 64; }

// Hundreds of zeros after the separator push the power past what the tables reach.
RandomDecimal far_below_one(std::mt19937_64 &random, const std::string &separator) {
    RandomDecimal d;
    d.parts.fraction = std::string(5100 + random() % 100, '0') + std::to_string(1 + random() % 999);
    d.parts.exponent = static_cast<std::int64_t>(random() % 200);
    d.text = separator + d.parts.fraction + "E" + std::to_string(d.parts.exponent);
    return d;
}

// Reads every text the generator gives against the model, counting the
// readings that differ in status or bits and reporting the first few.
template <typename Generate>
void read_against_the_model(const char *what, int count, Generate generate) {
    std::mt19937_64 random(20240611);
    int cases = 0, differences = 0, overflows = 0, zeros = 0;
    for (const std::string separator : {",", "\u066B"}) {
        for (int i = 0; i < count; ++i) {
            const RandomDecimal d = generate(random, separator, i);
            const long double expected = model::read_value(d.parts);
            const DecimalReading reading =
                number_text::read_decimal(d.text, DecimalSeparator::first_character_of(separator));
            const bool overflow = std::isinf(expected);
            overflows += overflow;
            zeros += expected == 0;
            ++cases;
            const auto expected_status = overflow ? DecimalReading::Status::overflow : DecimalReading::Status::readable;
            if (reading.status != expected_status || !model::same_bits(reading.value, expected)) {
                if (++differences <= 5)
                    ADD_FAILURE() << "'" << d.text.substr(0, 80) << (d.text.size() > 80 ? "…" : "") << "' ("
                                  << d.text.size() << " characters) reads as " << std::hexfloat
                                  << static_cast<long double>(reading.value) << ", the model gives " << expected
                                  << std::defaultfloat;
            }
        }
    }
    testing::Test::RecordProperty("cases", cases);
    std::cout << what << ": " << cases << " texts (" << overflows << " beyond the range, " << zeros << " zero), "
              << differences << " differences\n";
    EXPECT_EQ(differences, 0);
}

TEST(ReadDecimalAgainstTheModel, EveryRandomTextReadsAsTheModelAccumulatesAndScalesIt) {
    if (!is_80_bit()) GTEST_SKIP() << "long double is not the x87 80-bit format here";
    read_against_the_model("read_decimal", 100000 / model::case_share,
                           [](std::mt19937_64 &random, const std::string &separator, int i) {
                               return i % 1000 == 999 ? far_below_one(random, separator)
                                                      : random_decimal(random, separator, 4999);
                           });
}

// Thousands of digits: the accumulation passes the extended range, or the
// power is beyond what the scaling reaches, and the text's own value stands.
TEST(ReadDecimalAgainstTheModel, TextsOfThousandsOfDigitsReadAsTheNumbersTheySpell) {
    if (!is_80_bit()) GTEST_SKIP() << "long double is not the x87 80-bit format here";
    read_against_the_model("read_decimal, 4,900 to 20,000 digits", 200 / model::case_share + 2,
                           [](std::mt19937_64 &random, const std::string &separator, int) {
                               return model::long_decimal(random, separator);
                           });
}

// Midpoints between neighbouring extended values, written out in full, and
// texts a digit thousands of places on above or below them: ties go to the
// even significand, and the far digit alone decides the rest.
TEST(ReadDecimalAgainstTheModel, DigitsPastTheSignificandOnlyDecideTheRounding) {
    if (!is_80_bit()) GTEST_SKIP() << "long double is not the x87 80-bit format here";
    read_against_the_model("read_decimal, midpoints", 200 / model::case_share + 3,
                           [](std::mt19937_64 &random, const std::string &separator, int) {
                               return model::long_midpoint(random, separator);
                           });
}

}  // namespace
