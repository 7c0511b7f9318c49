/*
 * Checks the tables of powers of ten against exact integers, and the scaling built on them against
 * a separate model. An exponent splits into a part below 32, a multiple of 32 and a multiple of
 * 512, so the tables reach 31 + 480 + 4608 = 5119.
 */
#include <gtest/gtest.h>

#include "number_text/powers_of_ten.h"
#include "support/decimal_model.h"
#include "support/exact.h"
#include "support/extended_literal.h"

namespace {

using number_text::power_of_ten_tables;

void expect_nearest_power(number_text::Extended entry, unsigned long exponent) {
    const long double nearest = exact::nearest_extended(mpq_class(exact::power_of_ten(exponent)));
    EXPECT_EQ(entry, extended(nearest)) << "10^" << exponent;
}

TEST(PowerOfTenTables, HoldTheNearestExtendedValueOfEachPower) {
    const auto tables = power_of_ten_tables();
    for (unsigned long k = 0; k < 32; ++k) expect_nearest_power(tables.small[k], k);
    for (unsigned long k = 1; k < 16; ++k) expect_nearest_power(tables.medium[k], 32 * k);
    for (unsigned long k = 1; k < 10; ++k) expect_nearest_power(tables.large[k], 512 * k);
}

// Against the model's three steps, with its powers rounded by MPFR from the exact
// integers: 10^4999 = 10^7 * 10^(32*12) * 10^(512*9), each step rounded; 10^5119
// is the last power the tables reach.
TEST(PowerOfTenTables, ScalingMultipliesThroughEachTableInTurn) {
    struct Scaling {
        long double x;
        std::int64_t p;
    };
    // 31 and 32 lie on either side of the step from the small table to the medium one; 543 = 31 +
    // 512 needs nothing from the medium table.
    for (const auto [x, p] : {Scaling{3.0L, 4999}, {3.0L, -4999}, {3.0L, 31}, {3.0L, -32}, {7.0L, 543}, {7.0L, -1000},
                              {1e4000L, -5119}, {1e-4000L, 5119}, {1e-4000L, 512}, {0.1L, -4933}}) {
        const long double expected = model::scale(model::Value(x), p).get();
        EXPECT_TRUE(model::same_bits(number_text::scale_by_power_of_ten(extended(x), p), expected)) << "10^" << p;
    }
    // The last power reached is no zero or infinity: 10^4000 / 10^5119 is about 10^-1119.
    EXPECT_NEAR(static_cast<double>(number_text::scale_by_power_of_ten(extended(1e4000L), -5119) * extended(1e1119L)),
                1.0, 1e-15);
}

TEST(PowerOfTenTables, PowersFrom5120OnGiveInfinityOrZero) {
    EXPECT_TRUE(std::isinf(static_cast<long double>(number_text::scale_by_power_of_ten(extended(1.0L), 5120))));
    // The quotient, 10^-1120, is well within the extended range, so this zero comes from the limit
    // on the exponent and not from underflow.
    EXPECT_EQ(number_text::scale_by_power_of_ten(extended(1e4000L), -5120), extended(0.0L));
    EXPECT_EQ(number_text::scale_by_power_of_ten(extended(7.0L), 0), extended(7.0L));
}

}  // namespace
