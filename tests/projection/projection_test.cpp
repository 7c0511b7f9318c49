#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "number_text/extended_environment.h"
#include "number_text/two_decimal_text.h"
#include "projection/kept_sums.h"
#include "projection/projection.h"
#include "projection/year_stepper.h"
#include "support/decimal_model.h"
#include "support/extended_literal.h"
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
    TableCase{"NegativeStartSum", {"-100", "2", "10", "5", false}, {"-100,00", "-110,00", "-121,00"}, 2}));
// clang-format on

TEST(Projection, TheDefaultRunMatchesTheModelYearByYear) {
    for (bool on : {true, false}) {
        const Projection p = run({"10000", "1000", "13", "8", on});
        const auto expected = model_sums(10000, 1000, 13, 8, on);
        ASSERT_FALSE(p.failure());
        ASSERT_EQ(p.row_count(), 1002);
        ASSERT_EQ(p.point_count(), 1000);
        for (int year = 0; year <= 1000; ++year)
            ASSERT_EQ(p.sum_after(year), extended(expected[static_cast<std::size_t>(year)])) << year;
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
        EXPECT_EQ(exponent_form, p.sum_after(static_cast<std::int32_t>(row - 1)) >= extended(1e18L)) << row;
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
    EXPECT_EQ(p.table_refusal(), "Fixed row count must be less than row count");
    EXPECT_EQ(run({"1", "-1", "13", "8", true}).table_refusal(), "Fixed row count must be less than row count");
    EXPECT_EQ(run({"1", "0", "13", "8", true}).table_refusal(), std::nullopt);
}

// Rows handed over in order, whether the run kept a sum every 32 years or only the start sum:
// across the kept sums' boundaries, into the settled years, and cut at the last written row.
TEST(Projection, HandsOverAnyStretchOfRowsInOrder) {
    const auto expected = model_sums(10000, 40, 13, 8, true);
    const auto expected_row = [&](std::int64_t row) {
        if (row == 0) return std::string("Год\tСумма");
        return std::to_string(2010 + row) + "\t" +
               number_text::two_decimal_text(extended(expected[static_cast<std::size_t>(row - 1)]), comma).str();
    };
    const auto rows_of = [](const Projection &p, std::int64_t first, std::int64_t last) {
        std::vector<std::string> rows;
        p.for_each_row(first, last, [&](std::string_view year, std::string_view sum) {
            rows.push_back(std::string(year) + "\t" + std::string(sum));
        });
        return rows;
    };
    for (const auto access : {Projection::Access::any_order, Projection::Access::once_in_order}) {
        const Projection p = Projection::compute({"10000", "40", "13", "8", true}, comma, access);
        for (const auto &[first, last] : {std::pair{0, 41}, {30, 35}, {33, 33}, {40, 99}, {42, 50}, {5, 3}}) {
            std::vector<std::string> expected_rows;
            for (std::int64_t row = first; row <= std::min(last, 41); ++row) expected_rows.push_back(expected_row(row));
            EXPECT_EQ(rows_of(p, first, last), expected_rows) << first << ':' << last;
        }
    }
    // Past the year the sum settled in, every row repeats it.
    const Projection flat = Projection::compute({"10000", "2147481636", "7", "7", true}, comma,
                                                Projection::Access::once_in_order);
    EXPECT_EQ(rows_of(flat, 2147481636, 2147481640),
              (std::vector<std::string>{"2147483646\t10000,00", "2147483647\t10000,00"}));
    // After a stop, the rows past it are not written.
    const Projection stopped = run({"1E307", "5", "1000", "0", false});
    EXPECT_EQ(rows_of(stopped, 3, 9), (std::vector<std::string>{"2013\t1,21E309"}));
}

// A walk counts each year's text up from the year before's: across every year
// that takes one digit more, and up to the last year of the largest table.
TEST(Projection, WritesEveryYearOfAWalkAsItsNumber) {
    const Projection flat = Projection::compute({"10000", "2147481636", "7", "7", true}, comma,
                                                Projection::Access::once_in_order);
    for (const std::int64_t year : {9995, 99995, 999995, 9999995, 99999995, 999999995, 2147483640}) {
        const std::int64_t first_row = year - projection::base_year + 1;
        std::vector<std::string> years, expected;
        flat.for_each_row(first_row, first_row + 9, [&](std::string_view text, std::string_view) {
            years.emplace_back(text);
        });
        for (std::int64_t y = year; y < year + 10 && y <= INT32_MAX; ++y) expected.push_back(std::to_string(y));
        EXPECT_EQ(years, expected) << year;
    }
}

// A reader that has gone (mirtal-table's closed pipe or full disk) ends a walk at
// once: among the header, the computed years, the settled ones of a table of two
// billion rows, and the points.
TEST(Projection, AWalkEndsWhereItsCallbackAnswersFalse) {
    const Projection computed = Projection::compute({"10000", "1000", "13", "8", true}, comma,
                                                    Projection::Access::once_in_order);
    const Projection flat = Projection::compute({"10000", "2147481636", "7", "7", true}, comma,
                                                Projection::Access::once_in_order);
    for (const auto &[p, first, calls_wanted] :
         {std::tuple{&computed, 0, 1}, {&computed, 0, 3}, {&computed, 40, 3}, {&flat, 1000000, 3}}) {
        int calls = 0;
        p->for_each_row(first, INT64_MAX, [&, wanted = calls_wanted](std::string_view, std::string_view) {
            return ++calls < wanted;
        });
        EXPECT_EQ(calls, calls_wanted) << first;
    }
    int points = 0;
    computed.for_each_point([&points](ChartPoint) { return ++points < 3; });
    EXPECT_EQ(points, 3);
}

// Every sum comes back from its block, at each block's first and last place
// too, and the blocks never hold twice the sums kept.
TEST(KeptSums, GivesBackEverySumAndHoldsLessThanTwiceThem) {
    projection::KeptSums kept;
    constexpr std::size_t sum_bytes = sizeof(number_text::Extended);
    for (int i = 0; i < 5000; ++i) {
        kept.push_back(i);
        ASSERT_LT(kept.stored_bytes(), 2 * kept.size() * sum_bytes + sum_bytes) << i;
    }
    ASSERT_EQ(kept.size(), 5000u);
    for (std::size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i], extended(static_cast<long double>(i))) << i;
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
    // The model's run, from its own reading of "1E300", until a year repeats the year before.
    std::vector<long double> expected{model::read_value({false, "1", "", 300})};
    {
        using extended_model::Value;
        Value s(expected[0]);
        const Value r(1), f(2);
        while (expected.size() < 3'000'000) {
            s = extended_model::next_year_sum(s, r, f, true);
            expected.push_back(s.get());
            if (expected.back() == expected[expected.size() - 2]) break;
        }
    }
    const auto settled_year = static_cast<std::int32_t>(expected.size() - 1);
    ASSERT_GT(settled_year, 1'000'000);
    ASSERT_LT(expected.back(), 1e-4940L);

    const Projection p = run({"1E300", "2147481636", "1", "2", true});
    EXPECT_FALSE(p.failure());
    EXPECT_EQ(p.computed_years(), settled_year);
    EXPECT_LE(p.stored_bytes(), static_cast<std::size_t>(settled_year / 32 + 1) * 2 * sizeof(number_text::Extended));
    EXPECT_EQ(p.sum_text(2147481637).view(), "0,00");
    EXPECT_EQ(p.point_count(), settled_year - 1);  // every year moved until the one that repeated its sum
    for (std::int32_t year = 0; year <= settled_year; year += 997)
        ASSERT_EQ(p.sum_after(year), extended(expected[static_cast<std::size_t>(year)])) << year;
    ASSERT_EQ(p.sum_after(settled_year - 1), extended(expected[static_cast<std::size_t>(settled_year - 1)]));
    ASSERT_EQ(p.sum_after(settled_year + 5), extended(expected.back()));
}

// A sum that reaches 2^1024 - 2^970 exactly rounds to an infinite double: its row, no point, and a stop.
TEST(Projection, ASumExactlyAtTheFirstValueBeyondADoubleStopsTheRun) {
    const long double start = model::read_value({false, "17798941929329859484", "", 289});
    const long double after_one_year =
        extended_model::next_year_sum(extended_model::Value(start), 1, 0, false).get();
    ASSERT_EQ(after_one_year, 0x1.fffffffffffff8p+1023L);  // the edge itself, by the model's arithmetic
    ASSERT_TRUE(std::isinf(static_cast<double>(after_one_year)));

    const Projection p = run({"17798941929329859484E289", "3", "1", "0", false});
    EXPECT_EQ(p.failure(), "Floating point overflow");
    EXPECT_EQ(p.written_rows(), 3);
    EXPECT_EQ(p.sum_text(2).view(), "1,79769313486232E308");
    EXPECT_EQ(p.point_count(), 0);
}

// The same edge reached in a later year, on the stepper's common path: the start
// is found with the model, two years back from 2^1024 - 2^970 at rate 1, switch off.
TEST(YearStepper, ASumExactlyAtTheFirstValueBeyondADoubleStopsTheRunInALaterYear) {
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "it steps back from the edge in long double ulps, which are the x87's only on x86";
    using extended_model::Value;
    const auto year_before = [](long double target) {
        long double x = target / 1.01L;
        for (int i = 0; i < 8; ++i) x = std::nextafter(x, 0.0L);
        for (int i = 0; i < 16; ++i, x = std::nextafter(x, HUGE_VALL))
            if (extended_model::next_year_sum(Value(x), 1, 0, false).get() == target) return x;
        return 0.0L;
    };
    const long double edge = 0x1.fffffffffffff8p+1023L;
    const long double start = year_before(year_before(edge));
    ASSERT_NE(start, 0.0L);

    projection::YearStepper stepper(extended(start), 5, {1, 0, false});
    number_text::in_extended_environment([&] { stepper.advance_to(5); });
    EXPECT_EQ(stepper.end(), projection::YearStepper::End::overflow);
    EXPECT_EQ(stepper.year(), 2);    // year 2's row is written ...
    EXPECT_EQ(stepper.points(), 1);  // ... its point is not
}

// The largest extended value is still in range: its year gets its row, then stops the run as its double overflows.
TEST(YearStepper, TheLargestExtendedSumGetsItsRow) {
    projection::YearStepper stepper(number_text::largest_extended, 3, {0, 0, false});
    number_text::in_extended_environment([&] { stepper.advance_to(3); });
    EXPECT_EQ(stepper.end(), projection::YearStepper::End::overflow);
    EXPECT_EQ(stepper.year(), 1);
    EXPECT_TRUE(stepper.sum() == number_text::largest_extended);
}

// 0 stands before the first year: a first year whose sum is 0 adds no point, whatever the start.
TEST(YearStepper, AFirstYearWithASumOfZeroAddsNoPoint) {
    projection::YearStepper stepper(100, 3, {0, 100, true});
    number_text::in_extended_environment([&] { stepper.advance_to(3); });
    EXPECT_EQ(stepper.end(), projection::YearStepper::End::settled);
    EXPECT_EQ(stepper.points(), 0);
}

// A start sum read through 10^-5119, the last power of ten the reading reaches, is about 1E-4919 and moves.
TEST(Projection, AStartSumAtTheLastReachablePowerOfTenHasItsPoints) {
    const std::string start = "0," + std::string(200, '9') + "E-4919";
    const Projection p = run({start, "3", "13", "8", true});
    EXPECT_FALSE(p.failure());
    EXPECT_EQ(p.point_count(), 3);  // each moves, though its double is 0
    EXPECT_NE(p.sum_after(3), extended(0.0L));
}

#if defined(__x86_64__) || defined(__i386__)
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
#endif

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
        {"-100", "40", "10", "5", false},        {"-10000", "100", "5", "10", true},
        {"100", "-5", "13", "8", true},
        {"1,2,3", "10", "13", "8", true},
    };
    // Room past what was asked for is never written.
    struct Sink final : projection::PointSink {
        std::vector<ChartPoint> handed;
        std::vector<ChartPoint> space;
        std::span<ChartPoint> room(std::size_t count) override {
            space.assign(count + 1, ChartPoint{-1, -1});
            return std::span(space).first(count);
        }
        void written(std::size_t count, std::size_t lowest, std::size_t highest) override {
            EXPECT_EQ(space.back(), (ChartPoint{-1, -1}));
            const auto stretch = std::span(space).first(count);
            handed.insert(handed.end(), stretch.begin(), stretch.end());
            // The first of the lowest and of the highest, as a scan finds them.
            const auto by_y = [](const ChartPoint &a, const ChartPoint &b) { return a.y < b.y; };
            const auto found = count == 0 ? std::pair<std::size_t, std::size_t>{0, 0}
                                          : std::pair<std::size_t, std::size_t>(
                                                std::ranges::min_element(stretch, by_y) - stretch.begin(),
                                                std::ranges::max_element(stretch, by_y) - stretch.begin());
            EXPECT_EQ(std::pair(lowest, highest), found) << handed.size();
        }
    };
    for (const FieldTexts &fields : runs) {
        Sink sink;
        const Projection p = Projection::compute(fields, comma, Projection::Access::any_order, &sink);
        const std::vector<ChartPoint> &handed = sink.handed;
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
    if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "its expected doubles are the x87's own conversions";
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
        const double y = projection::chart_y(extended(sum));
        EXPECT_EQ(std::memcmp(&y, &expected, sizeof y), 0) << static_cast<double>(sum);
    }
}

}  // namespace
