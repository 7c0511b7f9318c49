#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "projection/projection.h"
#include "support/extended_model.h"

namespace {

using projection::ChartPoint;
using projection::FieldTexts;
using projection::Projection;

constexpr number_text::DecimalSeparator comma(',');

Projection run(FieldTexts fields) { return Projection::compute(fields, comma); }

std::vector<std::string> sum_column(const Projection &p) {
    std::vector<std::string> sums;
    for (std::int64_t row = 1; row < p.written_rows(); ++row) sums.push_back(p.sum_text(row).str());
    return sums;
}

// The sums year by year as an MPFR model of the extended unit computes them.
std::vector<long double> model_sums(long double start, int years, long double rate, long double inflation, bool on) {
    using extended_model::Value;
    std::vector<long double> sums{start};
    Value s(start);
    const Value r(rate), f(inflation);
    for (int i = 0; i < years; ++i) {
        s = extended_model::next_year_sum(s, r, f, on);
        sums.push_back(s.get());
    }
    return sums;
}

struct TableCase {
    const char *name;
    FieldTexts fields;
    std::vector<std::string> sums;
    std::int64_t points;
};

void PrintTo(const TableCase &c, std::ostream *os) { *os << c.name; }

class SmallRuns : public testing::TestWithParam<TableCase> {};

TEST_P(SmallRuns, ShowTheseSumsAndPoints) {
    const Projection p = run(GetParam().fields);
    EXPECT_FALSE(p.failure());
    EXPECT_EQ(p.row_count(), static_cast<std::int64_t>(GetParam().sums.size()) + 1);
    EXPECT_EQ(sum_column(p), GetParam().sums);
    EXPECT_EQ(p.point_count(), GetParam().points);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, SmallRuns, testing::Values(
    TableCase{"InflationOn", {"100", "3", "10", "5", true}, {"100,00", "105,00", "110,25", "115,76"}, 3},
    TableCase{"InflationOff", {"100", "3", "10", "5", false}, {"100,00", "110,00", "121,00", "133,10"}, 3},
    TableCase{"Flat", {"10000", "4", "7", "7", true}, {"10000,00", "10000,00", "10000,00", "10000,00", "10000,00"}, 0},
    TableCase{"EmptyStartSum", {"", "3", "13", "8", true}, {"0,00", "0,00", "0,00", "0,00"}, 0},
    TableCase{"NoYears", {"100", "0", "13", "8", true}, {"100,00"}, 0},
    TableCase{"OneYearLosesItsLonePoint", {"100", "1", "13", "8", true}, {"100,00", "105,00"}, 0},
    TableCase{"InflationTakesEverything", {"100", "3", "1", "100", true}, {"100,00", "1,00", "0,01", "0,00"}, 3},
    TableCase{"NegativeStartSum", {"-100", "2", "10", "5", false}, {"-100,00", "-110,00", "-121,00"}, 2}),
    [](const auto& test) { return test.param.name; });
// clang-format on

TEST(Projection, TheDefaultRunMatchesTheModelYearByYear) {
    for (bool on : {true, false}) {
        const Projection p = run({"10000", "1000", "13", "8", on});
        const auto expected = model_sums(10000, 1000, 13, 8, on);
        ASSERT_FALSE(p.failure());
        ASSERT_EQ(p.row_count(), 1002);
        ASSERT_EQ(p.point_count(), 1000);
        for (int year = 0; year <= 1000; ++year)
            ASSERT_EQ(p.sum_after(year), expected[static_cast<std::size_t>(year)]) << year;
        std::vector<ChartPoint> points;
        p.for_each_point([&](ChartPoint point) { points.push_back(point); });
        ASSERT_EQ(static_cast<std::int64_t>(points.size()), p.point_count());
        for (std::int64_t i = 0; i < p.point_count(); ++i) {
            const double expected_y = static_cast<double>(expected[static_cast<std::size_t>(i + 1)]);
            ASSERT_EQ(p.point(i), (ChartPoint{2012.0 + static_cast<double>(i), expected_y}));
            ASSERT_EQ(points[static_cast<std::size_t>(i)], p.point(i));
        }
        EXPECT_EQ(p.year_text(0), "Год");
        EXPECT_EQ(p.sum_text(0).view(), "Сумма");
        EXPECT_EQ(p.year_text(1), "2011");
        EXPECT_EQ(p.year_text(1001), "3011");
    }
}

TEST(Projection, LongSumsTurnToTheExponentFormFrom10To18) {
    const Projection p = run({"10000", "1000", "13", "8", true});
    EXPECT_EQ(p.sum_text(2).view(), "10500,00");
    EXPECT_EQ(p.sum_text(1001).view().find('E') != std::string_view::npos, true);
    for (std::int64_t row = 1; row <= 1001; ++row) {
        const bool exponent_form = p.sum_text(row).view().find('E') != std::string_view::npos;
        EXPECT_EQ(exponent_form, p.sum_after(static_cast<std::int32_t>(row - 1)) >= 1e18L) << row;
    }
}

// Switch off, rate 100: the sum doubles until, rounded to a double, it passes the largest double.
TEST(Projection, StopsAtTheFirstSumWhosePointOverflowsADouble) {
    const auto expected = model_sums(1, 1100, 100, 0, false);
    std::int32_t overflow_year = 0;
    while (std::isfinite(static_cast<double>(expected[static_cast<std::size_t>(overflow_year)]))) ++overflow_year;

    const Projection p = run({"1", "100000", "100", "0", false});
    EXPECT_EQ(p.failure(), "Floating point overflow");
    EXPECT_EQ(overflow_year, 1024);
    EXPECT_EQ(p.written_rows(), overflow_year + 2);  // that year's row is written ...
    EXPECT_EQ(p.point_count(), overflow_year - 1);   // ... its point is not
    EXPECT_EQ(p.year_text(overflow_year + 1), "3035");
    EXPECT_EQ(p.sum_text(overflow_year + 1).view(), "1,79769313486232E308");
    EXPECT_EQ(p.year_text(overflow_year + 2), "");  // nothing after the stop
    EXPECT_EQ(p.sum_text(overflow_year + 2).view(), "");
}

TEST(Projection, AStopKeepsALonePoint) {
    // Year 1 moves to 1.1e308 and is a point; year 2 overflows before the lone point could be removed.
    const Projection p = run({"1E307", "5", "1000", "0", false});
    EXPECT_EQ(p.failure(), "Floating point overflow");
    EXPECT_EQ(p.point_count(), 1);
    EXPECT_EQ(p.written_rows(), 4);
}

TEST(Projection, StopsBeforeTheRowOfASumBeyondTheExtendedRange) {
    // 1E4000 * 1E1000 overflows in the first operation of year 1.
    const Projection p = run({"1E4000", "3", "1E1000", "1E1000", true});
    EXPECT_EQ(p.failure(), "Floating point overflow");
    EXPECT_EQ(p.written_rows(), 2);
    EXPECT_EQ(p.sum_text(1).view(), "1E4000");
    EXPECT_EQ(p.point_count(), 0);
}

TEST(Projection, RefusedInputsChangeNothing) {
    const Projection p = run({"1", "99999999999", "13", "8", true});
    EXPECT_EQ(p.failure(), "'99999999999' is not a valid integer value");
    EXPECT_FALSE(p.started());
    EXPECT_EQ(p.written_rows(), 0);
    EXPECT_EQ(p.year_text(0), "");
}

TEST(Projection, ANegativeYearCountWritesNoRows) {
    const Projection p = run({"1", "-5", "13", "8", true});
    EXPECT_FALSE(p.failure());
    EXPECT_EQ(p.row_count(), -3);
    EXPECT_EQ(p.written_rows(), 0);
    EXPECT_EQ(p.point_count(), 0);
}

TEST(Projection, TheLargestFlatTableStoresOnlyTheYearsBeforeTheSumSettled) {
    const Projection p = run({"10000", "2147481636", "7", "7", true});
    EXPECT_FALSE(p.failure());
    EXPECT_EQ(p.row_count(), 2147481638);
    EXPECT_EQ(p.written_rows(), 2147481638);
    EXPECT_LT(p.computed_years(), 10);
    EXPECT_LE(p.stored_bytes(), 64u);
    EXPECT_EQ(p.year_text(2147481637), "2147483647");
    EXPECT_EQ(p.sum_text(2147481637).view(), "10000,00");
    EXPECT_EQ(p.point_count(), 0);
}

// Down among the denormals the rounding of 1 % and 2 % of the sum cancels, and the sum stops moving.
TEST(Projection, AShrinkingSumSinksUntilItStopsMoving) {
    const Projection p = run({"1E300", "2147481636", "1", "2", true});
    EXPECT_FALSE(p.failure());
    const std::int32_t settled_year = p.computed_years();
    EXPECT_LE(p.stored_bytes(), (settled_year / 32 + 1) * 2 * sizeof(long double));
    EXPECT_GT(settled_year, 1'000'000);
    EXPECT_LT(p.sum_after(settled_year), 1e-4940L);
    EXPECT_EQ(p.sum_text(2147481637).view(), "0,00");
    EXPECT_EQ(p.point_count(), settled_year - 1);  // every year moved until the one that repeated its sum
    const auto expected = model_sums(p.sum_after(0), settled_year, 1, 2, true);
    for (std::int32_t year = 0; year <= settled_year; year += 997)
        ASSERT_EQ(p.sum_after(year), expected[static_cast<std::size_t>(year)]) << year;
    ASSERT_EQ(p.sum_after(settled_year - 1), expected[static_cast<std::size_t>(settled_year - 1)]);
}

// The caller may leave the x87 unit rounding upward with 53-bit significands.
TEST(Projection, GivesTheSameTextsWhateverTheCallersFloatingPointEnvironment) {
    const Projection expected = run({"10000", "1000", "13", "8", true});

    std::uint16_t saved;
    asm volatile("fnstcw %0" : "=m"(saved));
    const std::uint16_t double_precision_upward = static_cast<std::uint16_t>((saved & ~0x0F00) | 0x0200 | 0x0800);
    asm volatile("fldcw %0" : : "m"(double_precision_upward));
    const Projection p = run({"10000", "1000", "13", "8", true});
    std::uint16_t after;
    asm volatile("fnstcw %0" : "=m"(after));
    asm volatile("fldcw %0" : : "m"(saved));

    EXPECT_EQ(after, double_precision_upward);  // the caller's environment comes back
    for (std::int64_t row = 0; row < expected.written_rows(); ++row)
        ASSERT_EQ(p.sum_text(row).view(), expected.sum_text(row).view()) << row;
}

}  // namespace

namespace {

// The conversion's short cut for tiny sums must give the very double the
// hardware gives: checked around half the least double and on both sides of zero.
// The points a run hands over as it computes them are those a second pass
// over the kept sums gives (for_each_point), bit for bit, with the lone point
// of a completed run handed over and left out of point_count().
TEST(Projection, HandsOverEveryChartPointAsItComputesIt) {
    const FieldTexts runs[] = {
        {"10000", "1000", "13", "8", true},      {"10000", "1000", "13", "8", false},
        {"10000", "2000", "100", "1", false},    {"17", "3000000", "99", "100", true},
        {"10000", "2147481636", "7", "7", true}, {"100", "1", "13", "8", true},
        {"-100", "40", "10", "5", false},        {"100", "-5", "13", "8", true},
        {"1,2,3", "10", "13", "8", true},
    };
    for (const FieldTexts &fields : runs) {
        std::vector<ChartPoint> handed;
        const Projection p = Projection::compute(fields, comma, [&](ChartPoint point) { handed.push_back(point); });
        std::vector<ChartPoint> second_pass;
        p.for_each_point([&](ChartPoint point) { second_pass.push_back(point); });
        const bool lone = !p.failure() && handed.size() == 1;
        EXPECT_EQ(second_pass.size(), lone ? 0u : handed.size()) << fields.start_sum << " " << fields.years;
        if (lone) continue;
        for (std::size_t i = 0; i < handed.size(); ++i) {
            ASSERT_EQ(std::memcmp(&handed[i], &second_pass[i], sizeof(ChartPoint)), 0) << i;
        }
    }
}

TEST(ChartY, IsTheSumRoundedToTheNearestDouble) {
    std::vector<long double> sums;
    for (long double edge : {0x1p-1075L, 0x1p-1074L, 0x1p-1022L, 1.0L}) {
        for (long double value : {edge, std::nextafter(edge, 0.0L), std::nextafter(edge, 2.0L), 1.5L * edge}) {
            sums.push_back(value);
            sums.push_back(-value);
        }
    }
    sums.insert(sums.end(), {0.0L, -0.0L, 1e-4000L, -1e-4940L, std::numeric_limits<long double>::denorm_min()});
    for (long double sum : sums) {
        const double expected = static_cast<double>(sum);
        const double y = projection::chart_y(sum);
        EXPECT_EQ(std::memcmp(&y, &expected, sizeof y), 0) << static_cast<double>(sum);
    }
}

}  // namespace
