// The run against the bare compounding loop over the same years.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "number_text/extended_environment.h"
#include "projection/projection.h"
#include "projection/year_stepper.h"
#include "ratio_report.h"

namespace {

// Times whole projections, from field texts to a finished result, against the yearly arithmetic
// alone, and separately starts the table command as a child process to record its peak memory. The
// bare loop gives the floor for the default and the long-changing run; the flat run is held
// against the default run instead.
constexpr number_text::DecimalSeparator point('.');

// The arithmetic alone: no storage, no checks, no texts. The floor.
void bare_loop(benchmark::State &state, long double start, long double rate, long double inflation,
               std::int32_t years) {
    // The extended environment is entered once around all iterations, so its setup is not timed
    // per iteration. Each year needs the sum before it, so the loop cannot skip or reorder years.
    const projection::YearlyRates rates{rate, inflation, true};
    number_text::in_extended_environment([&] {
        for (auto _ : state) {
            long double s = start;
            for (std::int32_t year = 0; year < years; ++year) s = projection::next_year_sum(s, rates);
            benchmark::DoNotOptimize(s);
        }
    });
}

void run(benchmark::State &state, projection::FieldTexts fields) {
    for (auto _ : state) {
        auto p = projection::Projection::compute(fields, point);
        benchmark::DoNotOptimize(p.point_count());
    }
}

// The long-changing run moves for over a million years before it settles.
std::int32_t years_until_settled(projection::FieldTexts fields) {
    return projection::Projection::compute(fields, point).computed_years();
}

const projection::FieldTexts long_changing{"1E300", "2147481636", "1", "2", true};

BENCHMARK_CAPTURE(bare_loop, default_years, 10000, 13, 8, 1000);
BENCHMARK_CAPTURE(run, default_run, {"10000", "1000", "13", "8", true});
// Equal rates keep the sum still: 10000 loses 700 and gains 700 each year. Two billion such years
// may cost at most twice the default run's thousand.
BENCHMARK_CAPTURE(run, largest_flat, {"10000", "2147481636", "7", "7", true});
BENCHMARK_CAPTURE(run, long_changing, long_changing)->Unit(benchmark::kMillisecond);
// The macro puts its arguments inside the benchmark's function, so this projection is computed at
// each call, before the timed loop starts.
BENCHMARK_CAPTURE(bare_loop, long_changing_years, 1E300L, 1, 2, years_until_settled(long_changing))
    ->Unit(benchmark::kMillisecond);

// Peak memory of the command streaming the long-changing run's 1.2 million points.
void table_command_peak_memory(benchmark::State &state) {
    long peak_kib = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            // Without /dev/null the child ends at once, as it does when the program cannot start.
            if (!freopen("/dev/null", "w", stdout)) _exit(127);
            execl(MIRTAL_TABLE_PATH, "mirtal-table", "--sum", "1E300", "--years", "2147481636", "--rate", "1",
                  "--inflation", "2", "--points", static_cast<char *>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        peak_kib = usage.ru_maxrss;
    }
    state.counters["peak_MB"] = static_cast<double>(peak_kib) / 1024.0;
}
BENCHMARK(table_command_peak_memory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    return bench::run_with_ratios(argc, argv,
                                  {
                                      {"run/default_run", "bare_loop/default_years", 1.5},
                                      {"run/largest_flat", "run/default_run", 2.0},
                                      {"run/long_changing", "bare_loop/long_changing_years", 1.5},
                                  },
                                  {"table_command_peak_memory/iterations:1"});
}
