#pragma once

// Benchmarks here are judged against a reference measured in the same run:
// each comparison prints ours / reference and the ceiling it must stay under,
// or, with no_ceiling, the ratio alone, recorded to follow it over time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Comparison> comparisons) : comparisons_(std::move(comparisons)) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            // With --benchmark_report_aggregates_only only the aggregates come here: their median stands for the runs.
            if (run.run_type == Run::RT_Iteration ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
                times_[run.run_name.str()].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-58s %8s %8s\n", "comparison (ours / reference)", "ratio", "ceiling");
        for (const Comparison &c : comparisons_) {
            if (!times_.count(c.ours) || !times_.count(c.reference)) continue;
            const double ratio = median(times_[c.ours]) / median(times_[c.reference]);
            if (c.ceiling == no_ceiling)
                std::printf("%-58s %8.3f %8s recorded\n", (c.ours + " / " + c.reference).c_str(), ratio, "-");
            else
                std::printf("%-58s %8.3f %8.2f %s\n", (c.ours + " / " + c.reference).c_str(), ratio, c.ceiling,
                            ratio <= c.ceiling ? "ok" : "OVER");
        }
    }

private:
    // With --benchmark_repetitions a shared machine's outliers fall out of the median.
    static double median(std::vector<double> times) {
        std::sort(times.begin(), times.end());
        const std::size_t middle = times.size() / 2;
        return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    }

    std::vector<Comparison> comparisons_;
    std::map<std::string, std::vector<double>> times_;
};

inline int run_with_ratios(int argc, char **argv, std::vector<Comparison> comparisons) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(comparisons));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
