// The software extended type against the x87 unit on the year's arithmetic of
// the window's default run and of the longest changing run: the ceiling for
// processors without the x87 unit.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "number_text/extended_environment.h"
#include "number_text/soft_extended.h"
#include "ratio_report.h"

namespace {

using number_text::SoftExtended;

// One year with inflation on, in the order projection::next_year_sum computes it.
template <typename Extended>
Extended next_year(Extended s, Extended rate, Extended inflation) {
    Extended c = s * rate;
    c = c / Extended(100);
    Extended a = s * inflation;
    a = a / Extended(100);
    const Extended b = s - a;
    return b + c;
}

template <typename Extended>
void years(benchmark::State &state, long double start, long double rate, long double inflation, std::int32_t count) {
    const Extended r(rate);
    const Extended i(inflation);
    number_text::in_extended_environment([&] {
        for (auto _ : state) {
            Extended s(start);
            for (std::int32_t year = 0; year < count; ++year) s = next_year(s, r, i);
            benchmark::DoNotOptimize(s);
        }
    });
}

void x87(benchmark::State &state, long double start, long double rate, long double inflation, std::int32_t count) {
    years<long double>(state, start, rate, inflation, count);
}
void software(benchmark::State &state, long double start, long double rate, long double inflation,
              std::int32_t count) {
    years<SoftExtended>(state, start, rate, inflation, count);
}

// The window's defaults: 10000 at 13 % with 8 % inflation for 1000 years.
BENCHMARK_CAPTURE(x87, default_run, 10000, 13, 8, 1000);
BENCHMARK_CAPTURE(software, default_run, 10000, 13, 8, 1000);
// 1E300 at 1 % with 2 % inflation moves for 1,204,389 years before it settles.
BENCHMARK_CAPTURE(x87, long_changing, 1E300L, 1, 2, 1'204'389)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(software, long_changing, 1E300L, 1, 2, 1'204'389)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    return bench::run_with_ratios(argc, argv,
                                  {
                                      {"software/default_run", "x87/default_run", 10.0},
                                      {"software/long_changing", "x87/long_changing", 10.0},
                                  });
}
