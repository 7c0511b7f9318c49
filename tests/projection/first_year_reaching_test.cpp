#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "number_text/extended_environment.h"
#include "projection/first_year_reaching.h"
#include "projection/projection.h"
#include "projection/table_layout.h"
#include "support/extended_literal.h"

namespace {

using number_text::Extended;
using projection::FieldTexts;
using projection::Projection;
using projection::YearReached;

constexpr number_text::DecimalSeparator comma(',');

// Every year's sum, each from the one before by the bare step, up to the
// last written year; a sum that repeats the year before's repeats for ever, so
// the walk stops there.
std::vector<Extended> plain_sums(const Projection &run) {
    const auto last_year = static_cast<std::int32_t>(run.written_rows() - 2);
    std::vector<Extended> sums{run.sum_after(0)};
    number_text::in_extended_environment([&] {
        while (std::ssize(sums) <= last_year) {
            const Extended next = projection::next_year_sum(sums.back(), run.rates());
            if (next == sums.back()) break;
            sums.push_back(next);
        }
    });
    return sums;
}

// The answer by looking at every row in turn.
YearReached plain_walk(const Projection &run, const std::vector<Extended> &sums, Extended target) {
    const auto last_year = static_cast<std::int32_t>(run.written_rows() - 2);
    const bool growing = sums.back() >= sums.front();
    for (std::size_t year = 0; year < sums.size(); ++year)
        if (growing ? sums[year] >= target : sums[year] <= target)
            return {true, static_cast<std::int32_t>(year), sums[year]};
    return {false, last_year, sums.back()};
}

// 2^k exactly, for k from the least denormal's -16445 up.
Extended power_of_two(int k) {
    constexpr int least_normal = -16382;
    if (k >= least_normal) return number_text::exact_extended(1, k);
    return number_text::in_extended_environment(
        [k] { return number_text::exact_extended(1, least_normal) / number_text::exact_extended(1, least_normal - k); });
}

// The extended value next to finite x, above it where `towards` is positive,
// else below: one unit in the extended type's last place, worked out from its
// fields, as long double's own neighbour is another (a quadruple's on arm64,
// a double's on 32-bit ARM).
Extended neighbour(Extended x, long double towards) {
    const bool up = towards > 0;
    const int exponent = number_text::exponent_field(x);
    // The last bit's weight: 2^(exponent - 16383 - 63), denormals and 0 that of the least normals.
    int last_bit = std::max(exponent, 1) - 16383 - 63;
    // Towards 0 from a power of two the bits below it are twice as fine.
    const bool towards_zero = x != 0 && up == number_text::signbit(x);
    if (towards_zero && number_text::significand(x) == std::uint64_t{1} << 63 && exponent > 1) --last_bit;
    const Extended step = power_of_two(last_bit);
    return number_text::in_extended_environment([&] { return up ? x + step : x - step; });
}

void expect_same(const std::optional<YearReached> &found, const YearReached &expected, Extended target) {
    ASSERT_TRUE(found);
    EXPECT_EQ(found->reached, expected.reached) << static_cast<long double>(target);
    EXPECT_EQ(found->year, expected.year) << static_cast<long double>(target);
    EXPECT_TRUE(found->sum == expected.sum) << static_cast<long double>(target);
}

struct RunCase {
    const char *name;
    FieldTexts fields;
};

void PrintTo(const RunCase &c, std::ostream *os) { *os << c.name; }

class EveryRun : public testing::TestWithParam<RunCase> {};

// Each year's sum as the target, and the values a unit in the last place
// either side of it, beyond the run's ends and at 0: the search answers what
// looking at every row answers.
TEST_P(EveryRun, FindsTheYearLookingAtEveryRowFinds) {
    const Projection run = Projection::compute(GetParam().fields, comma);
    const std::vector<Extended> sums = plain_sums(run);
    // Long runs are sampled: each target costs the plain walk a pass over every year.
    const std::size_t step = sums.size() > 3000 ? sums.size() / 40 : 1;
    std::vector<Extended> targets{0, extended(1e4000L), extended(-1e4000L)};
    for (std::size_t year = 0; year < sums.size(); year += step)
        for (std::size_t near : {year, std::min(year + 1, sums.size() - 1), sums.size() - 1 - year}) {
            targets.push_back(sums[near]);
            targets.push_back(neighbour(sums[near], HUGE_VALL));
            targets.push_back(neighbour(sums[near], -HUGE_VALL));
        }
    for (const Extended target : targets)
        expect_same(projection::first_year_reaching(run, target), plain_walk(run, sums, target), target);
}

// Where the rates prove the sums move one way, they do: each year's sum lies
// on the same side of the year before's all through the stretch.
TEST_P(EveryRun, MovesOneWayThroughItsProvenStretch) {
    const Projection run = Projection::compute(GetParam().fields, comma);
    const std::vector<Extended> sums = plain_sums(run);
    const projection::YearSpan stretch = projection::monotone_stretch(run);
    const auto last = std::min<std::size_t>(static_cast<std::size_t>(std::max(stretch.last, 0)), sums.size() - 1);
    int way = 0;
    for (std::size_t year = static_cast<std::size_t>(std::max(stretch.first, 0)) + 1; year <= last; ++year) {
        const int step = sums[year] > sums[year - 1] ? 1 : sums[year] < sums[year - 1] ? -1 : 0;
        if (way == 0) way = step;
        ASSERT_TRUE(step == 0 || step == way) << "year " << year;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Runs, EveryRun, testing::Values(
    RunCase{"Growing", {"10000", "1000", "13", "8", true}},
    RunCase{"GrowingInflationOff", {"100", "3000", "10", "5", false}},
    RunCase{"GrowingToOverflow", {"1E300", "20000", "13", "8", false}},
    RunCase{"GrowingFromADenormal", {"1E-4940", "3000", "13", "8", true}},
    RunCase{"GrowingNegative", {"-10000", "1000", "13", "8", true}},
    RunCase{"Shrinking", {"100", "20000", "1", "100", true}},
    RunCase{"ShrinkingNegative", {"-17", "20000", "50", "100", true}},
    RunCase{"ShrinkingToZeroThroughDenormals", {"1E-4900", "200000", "99", "100", true}},
    RunCase{"Flat", {"10000", "1000", "7", "7", true}},
    RunCase{"EmptyStartSum", {"", "100", "13", "8", true}},
    RunCase{"NoYears", {"100", "0", "13", "8", true}},
    RunCase{"NearlyFlatCreeping", {"1", "100000", "1,00000000000000001", "1", true}},
    RunCase{"CreepingInflationOff", {"1", "100000", "1E-17", "8", false}},
    RunCase{"SignAlternatingGrowth", {"1", "20000", "-300", "0", false}},
    RunCase{"SignAlternatingDecay", {"3", "40000", "-150", "0", false}},
    RunCase{"NegativeInflation", {"5", "3000", "1", "-2", true}}),
    [](const auto &test) { return test.param.name; });
// clang-format on

// Rate and inflation equal, or a few units in their last place apart: each
// year moves the sum by a unit in its last place or two, if at all, where
// nothing proves which way; the sign-alternating runs above move both ways.
TEST(NearlyFlatRuns, FindTheFirstYearWhereNothingProvesTheWay) {
    for (const char *inflation : {"7", "13", "99"})
        for (const char *excess : {"", "00000000000000001", "00000000000000003"})
            for (const char *start : {"0,01", "1,37", "10000", "123456,78", "-55,5"}) {
                const std::string rate = std::string(inflation) + (*excess ? "," : "") + excess;
                const Projection run = Projection::compute({start, "3000", rate, inflation, true}, comma);
                const std::vector<Extended> sums = plain_sums(run);
                const std::size_t step = sums.size() > 300 ? sums.size() / 100 : 1;
                for (std::size_t year = 0; year < sums.size(); year += step)
                    for (const Extended target :
                         {sums[year], neighbour(sums[year], HUGE_VALL), neighbour(sums[year], -HUGE_VALL)})
                        expect_same(projection::first_year_reaching(run, target), plain_walk(run, sums, target),
                                    target);
            }
}

// The largest table with a moving sum: 2,147,481,636 years, the first 1.2
// million of them shrinking the sum by 1 % a year from 1E300 to 0.
class LargestChangingRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = new Projection(Projection::compute({"1E300", "2147481636", "1", "2", true}, comma));
        sums_ = new std::vector<Extended>(plain_sums(*run_));
    }
    static void TearDownTestSuite() {
        delete run_;
        delete sums_;
    }
    static Projection *run_;
    static std::vector<Extended> *sums_;
};

Projection *LargestChangingRun::run_ = nullptr;
std::vector<Extended> *LargestChangingRun::sums_ = nullptr;

TEST_F(LargestChangingRun, IsProvenToMoveOneWayButForItsLastTinySums) {
    const projection::YearSpan stretch = projection::monotone_stretch(*run_);
    EXPECT_EQ(stretch.first, 0);
    EXPECT_GT(stretch.last, run_->computed_years() - 2000);
}

TEST_F(LargestChangingRun, FindsYearsNearItsEndExactly) {
    const std::vector<Extended> &sums = *sums_;
    for (const std::size_t back :
         {std::size_t{1}, std::size_t{2}, std::size_t{100}, std::size_t{3000}, sums.size() / 2}) {
        const Extended s = sums[sums.size() - 1 - back];
        for (const Extended target : {s, neighbour(s, HUGE_VALL), neighbour(s, -HUGE_VALL)})
            expect_same(projection::first_year_reaching(*run_, target), plain_walk(*run_, sums, target), target);
    }
}

TEST_F(LargestChangingRun, AnswersForItsBaseRowAndItsLastRow) {
    // At or above the start sum: the base row itself.
    const auto base = projection::first_year_reaching(*run_, extended(1e301L));
    ASSERT_TRUE(base);
    EXPECT_TRUE(base->reached);
    EXPECT_EQ(base->year, 0);
    // The last row's sum is reached the year the run settled on it.
    const auto settled = projection::first_year_reaching(*run_, sums_->back());
    ASSERT_TRUE(settled);
    EXPECT_TRUE(settled->reached);
    EXPECT_EQ(settled->year, std::ssize(*sums_) - 1);
    // Below every sum: never, told with the last of the two billion rows.
    const auto never = projection::first_year_reaching(*run_, neighbour(sums_->back(), -HUGE_VALL));
    ASSERT_TRUE(never);
    EXPECT_FALSE(never->reached);
    EXPECT_EQ(never->year, projection::largest_year_count);
    EXPECT_TRUE(never->sum == sums_->back());
}

TEST(RunsWithoutRows, HaveNoYearToFind) {
    EXPECT_FALSE(projection::first_year_reaching(Projection::compute({"100", "-5", "13", "8", true}, comma), 0));
    EXPECT_FALSE(projection::first_year_reaching(Projection::compute({"100", "x", "13", "8", true}, comma), 0));
}

}  // namespace
