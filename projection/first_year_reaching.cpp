#include "projection/first_year_reaching.h"

#include <algorithm>

#include "number_text/extended_environment.h"

namespace projection {
namespace {

using number_text::exact_extended;
using number_text::fabs;

// Why the sums move one way only, from the rates alone.
//
// 1. A monotone step. Rounding to nearest never reverses an order, so when
//    every operation of next_year_sum is nondecreasing in s, so is the step f:
//    that holds with the rate >= 0 and, with inflation on, the inflation <= 0
//    (s - a then grows with s). Then s1 >= s0 gives s2 = f(s1) >= f(s0) = s1,
//    and so on: the whole run moves one way.
//
// 2. A step that outruns its rounding. Each operation gives x(1 + e) + d with
//    |e| <= u = 2^-64 and |d| <= eta = 2^-16446 (half the least denormal; d = 0
//    for additions, whose tiny results are exact). With I = inflation/100 (0
//    when off), R = rate/100 and m = 1 - I + R, spelling out the five or six
//    operations gives
//        |f(s) - m s| <= E |s| + 2.04 eta,   E <= 4.0002 u (1 + |I| + |R|) < bound
//    for every year the run computes (an overflow anywhere in a step ends the
//    run, as the sum then is no longer finite). So where g = m - 1 exceeds E,
//    |f(s)| > |s| with the sign kept once |s| > 2.04 eta / (g - E): a sum past
//    that threshold grows in magnitude every later year. Where -g exceeds E and
//    m exceeds E, a sum past the threshold shrinks in magnitude, keeping its
//    sign, and one below it stays below it. The thresholds below are several
//    times these, so that computing g and E in the same rounded arithmetic
//    cannot spoil them.
struct Drift {
    enum { none, grows, shrinks } way;
    Extended threshold;  // the magnitude from which the sum moves that way
};

Drift drift(const YearlyRates &rates) {
    const Extended u = exact_extended(1, -64);
    const Extended inflation = rates.inflation_on ? rates.inflation : Extended(0);
    const Extended bound = u * 5 * (Extended(1) + fabs(inflation / 100) + fabs(rates.rate / 100));
    const Extended g = (rates.rate - inflation) / 100;
    // 32 eta; the least normal value scaled down, as no denormal constant can be written exactly.
    const Extended eta_32 = exact_extended(1, -16378) / exact_extended(1, 63);
    const auto past = [&](Extended margin) {
        return Drift{g > 0 ? Drift::grows : Drift::shrinks, eta_32 / std::min(margin, Extended(1))};
    };
    if (!(bound <= number_text::largest_extended)) return {Drift::none, 0};
    if (g > bound * 4) return past(g);
    const Extended m = Extended(1) + g;
    if (-g > bound * 4 && m > bound * 4) return past(std::min(-g, m));
    return {Drift::none, 0};
}

bool monotone_step(const YearlyRates &rates) {
    return rates.rate >= 0 && (!rates.inflation_on || rates.inflation <= 0);
}

// The run's years 0..last_year, searched with the sums it keeps.
class Years {
public:
    explicit Years(const Projection &run) : run_(run) {}

    Extended sum(std::int32_t year) const { return run_.sum_after(year); }

    // The first year from first to last where holds(sum) is true, last + 1 when none: each computed in turn.
    template <typename Holds>
    std::int32_t walk(std::int32_t first, std::int32_t last, Holds &&holds) const {
        if (first > last) return last + 1;
        Extended s = sum(first);
        for (std::int32_t year = first;; ++year) {
            if (holds(s)) return year;
            if (year == last) return last + 1;
            s = next_year_sum(s, run_.rates());
        }
    }

    // The same where holds is false up to some year and true from it on: the
    // kept sums between first and last find the stretch of keep_every years it
    // turns in, and only that stretch is walked.
    template <typename Holds>
    std::int32_t first_where_turns(std::int32_t first, std::int32_t last, Holds &&holds) const {
        if (first > last) return last + 1;
        constexpr std::int64_t every = Projection::keep_every;
        std::int64_t low = first / every + 1, high = last / every + 1;  // kept years low * every .. (high - 1) * every
        const std::int64_t first_kept = low;
        while (low < high) {
            const std::int64_t middle = low + (high - low) / 2;
            if (holds(sum(static_cast<std::int32_t>(middle * every))))
                high = middle;
            else
                low = middle + 1;
        }
        const auto from = static_cast<std::int32_t>(low == first_kept ? first : (low - 1) * every);
        const auto to = static_cast<std::int32_t>(std::min<std::int64_t>(last, low * every));
        const std::int32_t found = walk(from, to, holds);
        return found > to ? last + 1 : found;
    }

private:
    const Projection &run_;
};

}  // namespace

YearSpan monotone_stretch(const Projection &run) {
    if (run.written_rows() < 2) return {0, -1};
    const std::int32_t computed = std::min(run.computed_years(), static_cast<std::int32_t>(run.written_rows() - 2));
    if (monotone_step(run.rates())) return {0, computed};
    return number_text::in_extended_environment([&]() -> YearSpan {
        const Drift way = drift(run.rates());
        const Years years(run);
        const auto past_threshold = [&](Extended s) { return fabs(s) >= way.threshold; };
        switch (way.way) {
        case Drift::grows:
            // Below the threshold at first, perhaps, then past it for good.
            return {years.first_where_turns(0, computed, past_threshold), computed};
        case Drift::shrinks:
            // Past the threshold at first, perhaps, then below it for good.
            return {0, years.first_where_turns(0, computed, [&](Extended s) { return !past_threshold(s); }) - 1};
        case Drift::none:
            break;
        }
        return {0, -1};
    });
}

std::optional<YearReached> first_year_reaching(const Projection &run, Extended target) {
    const std::int64_t last_row = run.written_rows() - 1;
    if (last_row < 1) return std::nullopt;
    const auto last_year = static_cast<std::int32_t>(last_row - 1);
    // Every year after the computed ones repeats the last computed sum: none reaches first.
    const std::int32_t computed = std::min(run.computed_years(), last_year);
    const YearSpan stretch = monotone_stretch(run);
    return number_text::in_extended_environment([&] {
        const Years years(run);
        const Extended start = years.sum(0), end = years.sum(last_year);
        const bool growing = end >= start;
        const auto reaches = [&](Extended s) { return growing ? s >= target : s <= target; };
        const auto found = [&]() -> std::int32_t {
            if (stretch.first > stretch.last) return years.walk(0, computed, reaches);
            if (const std::int32_t year = years.walk(0, stretch.first - 1, reaches); year < stretch.first) return year;
            // One way through the stretch: towards the target the kept sums find
            // where it is reached; away from it, none of its years reaches it
            // unless its first does.
            const Extended first = years.sum(stretch.first), last = years.sum(stretch.last);
            const bool towards = growing ? last > first : last < first;
            if (reaches(first)) return stretch.first;
            if (towards) {
                if (const std::int32_t year = years.first_where_turns(stretch.first, stretch.last, reaches);
                    year <= stretch.last)
                    return year;
            }
            return years.walk(stretch.last + 1, computed, reaches);
        }();
        if (found > computed) return YearReached{false, last_year, end};
        return YearReached{true, found, years.sum(found)};
    });
}

}  // namespace projection
