#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>

#include "projection/projection.h"

namespace {

using projection::Projection;

constexpr number_text::DecimalSeparator comma(',');
const std::string largest_year_count = std::to_string(projection::largest_year_count);

// A run keeps the sum of every 32nd year, 16 bytes each, in blocks that hold
// less than twice its need: at most one byte per computed year, plus 32 for year 0.
std::size_t byte_bound(std::int32_t computed_years) { return static_cast<std::size_t>(computed_years) + 32; }

// The run stopped where its sums say it must: at the first year that repeats
// the year before (settled), at the last year, or at an overflow.
::testing::AssertionResult stops_where_its_sums_say(const Projection &p) {
    const std::int32_t c = p.computed_years();
    if (p.stored_bytes() > byte_bound(c))
        return ::testing::AssertionFailure() << p.stored_bytes() << " bytes for " << c << " years";
    if (p.failure() || c == projection::largest_year_count) return ::testing::AssertionSuccess();
    if (c < 1 || p.sum_after(c) != p.sum_after(c - 1) || (c > 1 && p.sum_after(c - 1) == p.sum_after(c - 2)))
        return ::testing::AssertionFailure() << "stopped at year " << c << " before its sum settled";
    if (p.written_rows() != p.row_count()) return ::testing::AssertionFailure() << "a settled run must write every row";
    return ::testing::AssertionSuccess();
}

// The longest runs found: a start sum just under the double limit shrinking by
// 1 % a year (rate 1 against inflation 2, or 99 against 100) through the whole
// extended range and its denormals, down to where it settles.
TEST(RunBounds, TheLongestRunsSettleWithinAByteAYear) {
    for (const auto &[rate, inflation] : {std::pair{"1", "2"}, {"99", "100"}}) {
        const Projection p = Projection::compute({"1,7E308", largest_year_count, rate, inflation, true}, comma);
        EXPECT_TRUE(stops_where_its_sums_say(p)) << rate << " % against " << inflation << " %";
        EXPECT_GT(p.computed_years(), 1'000'000);
        const double per_year = static_cast<double>(p.stored_bytes()) / p.computed_years();
        RecordProperty(std::string("years_") + rate + "_" + inflation, p.computed_years());
        std::cout << "1,7E308 at " << rate << " % against " << inflation << " %: " << p.computed_years()
                  << " years computed, " << p.stored_bytes() << " bytes (" << per_year << " a year)\n";
    }
}

// Every rate and inflation the window offers, with the switch both ways, at the
// largest year count: each run finishes, and stops where its sums say.
TEST(RunBounds, EveryRatePairAtTheLargestYearCountStopsWhereItsSumsSay) {
#ifndef __OPTIMIZE__
    GTEST_SKIP() << "20000 runs of up to a million years each: the optimised build runs them";
#endif
    std::int32_t most = 0;
    std::string longest;
    int runs = 0;
    for (const bool on : {true, false}) {
        for (int rate = 1; rate <= 100; ++rate) {
            for (int inflation = 1; inflation <= 100; ++inflation) {
                const std::string r = std::to_string(rate), f = std::to_string(inflation);
                const Projection p = Projection::compute({"10000", largest_year_count, r, f, on}, comma);
                ++runs;
                ASSERT_TRUE(stops_where_its_sums_say(p)) << r << " % against " << f << " %, inflation " << on;
                if (p.computed_years() > most) {
                    most = p.computed_years();
                    longest = r + " % against " + f + " %" + (on ? "" : " (inflation off)");
                }
            }
        }
    }
    RecordProperty("runs", runs);
    RecordProperty("most_years", most);
    std::cout << runs << " runs of " << largest_year_count << " years from 10000: at most " << most
              << " years computed (" << longest << ")\n";
}

}  // namespace
