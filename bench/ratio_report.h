#pragma once

// Benchmarks here are judged against a reference measured in the same run:
// each comparison prints ours / reference and the ceiling it must stay under,
// or, with no_ceiling, the ratio alone, recorded to follow it over time.
//
// A busy moment on a shared machine must not flip a verdict, so every
// benchmark is repeated and its repetitions shuffled among everyone else's
// (Google Benchmark's random interleaving): a burst of other work lands on a
// few repetitions of many benchmarks, not on all of one. The ratio is that of
// the medians, and its spread, from the quartiles, is printed beside it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline constexpr double no_ceiling = std::numeric_limits<double>::infinity();

struct Comparison {
    std::string ours;
    std::string reference;
    double ceiling;
};

// The times of one benchmark's repetitions, in order of size.
class Times {
public:
    void add(double time) { times_.insert(std::upper_bound(times_.begin(), times_.end(), time), time); }
    bool empty() const { return times_.empty(); }
    // The value a fraction of the way up the sorted times, between neighbours.
    // Ex: {1, 2, 3, 4}: at(0.5) -> 2.5, at(0.25) -> 1.75
    double at(double fraction) const {
        const double place = fraction * static_cast<double>(times_.size() - 1);
        const auto below = static_cast<std::size_t>(place);
        if (below + 1 >= times_.size()) return times_.back();
        return times_[below] + (place - static_cast<double>(below)) * (times_[below + 1] - times_[below]);
    }
    double median() const { return at(0.5); }

private:
    std::vector<double> times_;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Comparison> comparisons) : comparisons_(std::move(comparisons)) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        std::vector<Run> shown;
        for (const Run &run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration) times_[name].add(run.GetAdjustedRealTime());
            // Given only the aggregates (--benchmark_report_aggregates_only), the median stands for the runs.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && times_[name].empty())
                medians_[name].add(run.GetAdjustedRealTime());
            // Of repeated runs the console shows the median and its coefficient of variation.
            if (run.repetitions <= 1 ||
                (run.run_type == Run::RT_Aggregate && (run.aggregate_name == "median" || run.aggregate_name == "cv")))
                shown.push_back(run);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        int width = 30;
        for (const Comparison &c : comparisons_)
            width = std::max(width, static_cast<int>(c.ours.size() + c.reference.size() + 3));
        std::printf("\n%-*s %8s %15s %8s\n", width, "comparison (ours / reference)", "ratio", "spread", "ceiling");
        for (const Comparison &c : comparisons_) {
            const Times *ours = times_of(c.ours), *reference = times_of(c.reference);
            if (!ours || !reference) continue;
            const double ratio = ours->median() / reference->median();
            // From the quarter of our times that ran fastest against the reference's slowest, and the other way round.
            const double low = ours->at(0.25) / reference->at(0.75), high = ours->at(0.75) / reference->at(0.25);
            char spread[32];
            std::snprintf(spread, sizeof spread, "%.3f-%.3f", low, high);
            const std::string name = c.ours + " / " + c.reference;
            if (c.ceiling == no_ceiling)
                std::printf("%-*s %8.3f %15s %8s recorded\n", width, name.c_str(), ratio, spread, "-");
            else
                std::printf("%-*s %8.3f %15s %8.2f %s\n", width, name.c_str(), ratio, spread, c.ceiling,
                            ratio <= c.ceiling ? "ok" : "OVER");
        }
    }

private:
    const Times *times_of(const std::string &name) const {
        for (const auto *times : {&times_, &medians_})
            if (const auto found = times->find(name); found != times->end() && !found->second.empty())
                return &found->second;
        return nullptr;
    }

    std::vector<Comparison> comparisons_;
    std::map<std::string, Times> times_;
    std::map<std::string, Times> medians_;
};

// Nine repetitions of a tenth of a second each, interleaved at random, unless
// the command line says otherwise.
inline int run_with_ratios(int argc, char **argv, std::vector<Comparison> comparisons) {
    std::vector<char *> arguments(argv, argv + argc);
    const auto given = [&](const char *flag) {
        return std::any_of(arguments.begin(), arguments.end(),
                           [flag](const char *argument) { return std::strncmp(argument, flag, std::strlen(flag)) == 0; });
    };
    static char repetitions[] = "--benchmark_repetitions=9", interleaved[] = "--benchmark_enable_random_interleaving=true",
                min_time[] = "--benchmark_min_time=0.1";
    if (!given("--benchmark_repetitions")) arguments.push_back(repetitions);
    if (!given("--benchmark_enable_random_interleaving")) arguments.push_back(interleaved);
    if (!given("--benchmark_min_time")) arguments.push_back(min_time);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter(std::move(comparisons));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
