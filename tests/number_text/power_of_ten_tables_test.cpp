#include <gtest/gtest.h>

#include "number_text/powers_of_ten.h"
#include "support/exact.h"

namespace {

using number_text::power_of_ten_tables;

void expect_nearest_power(long double entry, unsigned long exponent) {
    const long double nearest = exact::nearest_extended(mpq_class(exact::power_of_ten(exponent)));
    EXPECT_EQ(entry, nearest) << "10^" << exponent;
}

TEST(PowerOfTenTables, HoldTheNearestExtendedValueOfEachPower) {
    const auto tables = power_of_ten_tables();
    for (unsigned long k = 0; k < 32; ++k) expect_nearest_power(tables.small[k], k);
    for (unsigned long k = 1; k < 16; ++k) expect_nearest_power(tables.medium[k], 32 * k);
    for (unsigned long k = 1; k < 10; ++k) expect_nearest_power(tables.large[k], 512 * k);
}

TEST(PowerOfTenTables, ScalingMultipliesThroughEachTableInTurn) {
    const auto tables = power_of_ten_tables();
    // 10^4999 = 10^7 * 10^(32*12) * 10^(512*9), each step rounded.
    long double expected = 3.0L * tables.small[7];
    expected *= tables.medium[12];
    expected *= tables.large[9];
    EXPECT_EQ(number_text::scale_by_power_of_ten(3.0L, 4999), expected);

    long double divided = 3.0L / tables.small[7];
    divided /= tables.medium[12];
    divided /= tables.large[9];
    EXPECT_EQ(number_text::scale_by_power_of_ten(3.0L, -4999), divided);
}

TEST(PowerOfTenTables, PowersFrom5120OnGiveInfinityOrZero) {
    EXPECT_TRUE(std::isinf(number_text::scale_by_power_of_ten(1.0L, 5120)));
    EXPECT_EQ(number_text::scale_by_power_of_ten(1e4000L, -5120), 0.0L);
    EXPECT_EQ(number_text::scale_by_power_of_ten(7.0L, 0), 7.0L);
}

}  // namespace
