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

TEST(ReadDecimalAgainstTheModel, EveryRandomTextReadsAsTheModelAccumulatesAndScalesIt) {
    if (!is_80_bit()) GTEST_SKIP() << "long double is not the x87 80-bit format here";
    std::mt19937_64 random(20240611);
    int cases = 0, differences = 0, overflows = 0;
    for (const std::string separator : {",", "\u066B"}) {
        for (int i = 0; i < 100000 / model::case_share; ++i) {
            const RandomDecimal d =
                i % 1000 == 999 ? far_below_one(random, separator) : random_decimal(random, separator, 4999);
            const long double expected = model::read_value(d.parts);
            const DecimalReading reading =
                number_text::read_decimal(d.text, DecimalSeparator::first_character_of(separator));
            const bool overflow = std::isinf(expected);
            overflows += overflow;
            ++cases;
            const auto expected_status = overflow ? DecimalReading::Status::overflow : DecimalReading::Status::readable;
            if (reading.status != expected_status || !model::same_bits(reading.value, expected)) {
                if (++differences <= 5)
                    ADD_FAILURE() << "'" << d.text << "' reads as " << static_cast<double>(reading.value)
                                  << ", the model gives " << static_cast<double>(expected);
            }
        }
    }
    RecordProperty("cases", cases);
    std::cout << "read_decimal: " << cases << " texts (" << overflows << " beyond the range), " << differences
              << " differences\n";
    EXPECT_EQ(differences, 0);
}

}  // namespace
