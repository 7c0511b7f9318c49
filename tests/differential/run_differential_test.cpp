/*
 * Runs every rate and inflation from 1 to 100, with inflation on and off, through both
 * Projection::compute and a plain year-by-year model, and requires the same outcome. Each case
 * draws a random start sum and year count; the model gets the parsed parts while the projection
 * gets the texts. Sums must agree bit for bit, along with the row, point and overflow counts.
 * Differing runs are counted, and the first few are described.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/decimal_model.h"
#include "projection/projection.h"
#include "random_decimal.h"

namespace {

using model::Value;
using projection::Projection;

// The least magnitude a double rounds up to infinity: halfway between the
// largest double, (2^53 - 1) * 2^971, and 2^1024, where a tie goes to the even 2^1024.
const long double first_beyond_double = std::ldexp(static_cast<long double>((std::uint64_t{1} << 54) - 1), 970);

// A run as the model sees it: years 0..computed with their sums.
struct ModelRun {
    bool started = false;
    // Indexed by year with the start sum at 0, so the computed years are the size less one.
    std::vector<long double> sums;
    // May exceed the computed years: a run of 4000 years that settles in year 12 has 12 computed
    // years but is written to year 4000.
    std::int32_t last_written_year = 0;
    std::int64_t points = 0;
    bool overflow = false;
};

// With zero years the loop never runs, leaving the start sum alone, no points and last written
// year 0.
ModelRun model_run(const model::DecimalParts &start, std::int32_t years, int rate, int inflation, bool on) {
    ModelRun run;
    const long double start_sum = model::read_value(start);
    if (std::isinf(start_sum)) return run;  // "Floating point overflow" before anything changes
    run.started = true;
    run.sums.push_back(start_sum);
    const Value r(rate), f(inflation);
    Value s(start_sum);
    for (std::int32_t year = 1; year <= years; ++year) {
        const Value next = extended_model::next_year_sum(s, r, f, on);
        const long double sum = next.get(), before = s.get();
        // A comparison with NaN is false, so the negated form catches NaN too; a plain "greater
        // than max" would let it through.
        if (!(std::fabs(sum) <= std::numeric_limits<long double>::max())) {  // infinite or NaN: no row
            run.overflow = true;
            run.last_written_year = year - 1;
            return run;
        }
        run.sums.push_back(sum);
        // Year 1 is compared with zero, not with the start sum. A start of 100 that stays at 100
        // thus gives one point before settling, while a start of 0 gives none.
        const bool moved = sum != (year == 1 ? 0.0L : before);
        // The long double still holds this sum, so it is already in the list and its year counts
        // as written; only its conversion to double would be infinite.
        if (moved && std::fabs(sum) >= first_beyond_double) {  // its row, but no point
            run.overflow = true;
            run.last_written_year = year;
            return run;
        }
        run.points += moved;
        // Comes after the sum is stored, so the first repeating year is itself a computed year.
        if (sum == before) break;  // settled: every later year repeats it
        s = next;
    }
    run.last_written_year = years;
    return run;
}

TEST(RunAgainstTheModel, EveryRatePairBothSwitchStatesAndRandomSumsComputeAsTheModel) {
    if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "long double is not the x87 80-bit format here";
    // The fixed seed makes each run draw the same cases, so a reported difference can be
    // reproduced.
    std::mt19937_64 random(20240613);
    const number_text::DecimalSeparator comma(',');
    int cases = 0, differences = 0;
    std::int64_t years_compared = 0;
    for (const bool on : {true, false}) {
        for (int rate = 1; rate <= 100; ++rate) {
            for (int inflation = 1; inflation <= 100; ++inflation) {
                // Mostly sums a run can carry for years; now and then any exponent at all.
                const model::RandomDecimal start = model::random_decimal(random, ",", random() % 8 ? 300 : 4999);
                // With a case share of 1, every 20th case gets 1000 to 4999 years and the others 0
                // to 40, which includes runs of no years.
                const auto years = static_cast<std::int32_t>(++cases % (20 * model::case_share) == 0
                                                                 ? 1000 + random() % 4000
                                                                 : random() % (40 / model::case_share + 1));
                const std::string years_text = std::to_string(years);
                const std::string rate_text = std::to_string(rate), inflation_text = std::to_string(inflation);
                const Projection p =
                    Projection::compute({start.text, years_text, rate_text, inflation_text, on}, comma);
                const ModelRun m = model_run(start.parts, years, rate, inflation, on);

                const auto context = [&] {
                    return "sum '" + start.text + "', " + years_text + " years, " + rate_text + " %, " +
                           inflation_text + " %, inflation " + (on ? "on" : "off");
                };
                // If neither side started, they agree and there is nothing more to compare.
                bool same = p.started() == m.started;
                if (same && m.started) {
                    const auto computed = static_cast<std::int32_t>(m.sums.size() - 1);
                    // A lone point counts as none unless the run overflowed: 1 becomes 0 after a
                    // normal end but stays 1 after an overflow.
                    const std::int64_t shown_points = !m.overflow && m.points == 1 ? 0 : m.points;
                    // Years 0 to the last written one take that many rows plus one, and one more
                    // row comes on top: last year 40 means 42 rows.
                    same = p.computed_years() == computed && p.written_rows() == m.last_written_year + 2 &&
                           p.failure().has_value() == m.overflow && p.point_count() == shown_points;
                    // Reached with equal year counts only, so the projection is never asked for a
                    // year it did not compute; the loop ends at the first mismatch.
                    for (std::int32_t year = 0; same && year <= computed; ++year)
                        same = model::same_bits(p.sum_after(year), m.sums[static_cast<std::size_t>(year)]);
                    years_compared += computed;
                    // The last row, written from the settled sum when the run settled early.
                    same = same && p.sum_text(p.written_rows() - 1).str() == model::sum_text(m.sums.back(), ",");
                }
                // The counter advances on each differing run, but only five are described, to keep
                // a broad failure readable.
                if (!same && ++differences <= 5) ADD_FAILURE() << context() << ": the run differs from the model";
            }
        }
    }
    RecordProperty("cases", cases);
    std::cout << "runs: " << cases << " runs, " << years_compared << " years compared, " << differences
              << " differences\n";
    EXPECT_EQ(differences, 0);
}

}  // namespace
