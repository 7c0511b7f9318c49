#pragma once

// Benchmarks here are judged against a reference measured in the same run:
// each comparison prints ours / reference and the ceiling it must stay under,
// or, with no_ceiling, the ratio alone, recorded to follow it over time.
//
// A shared machine changes under a run: a burst of other work for a moment,
// a slower host for minutes. So that neither flips a verdict, each comparison
// is measured in pairs, a repetition of ours and one of the reference back to
// back (ours first in one pair, the reference first in the next), and judged
// by the median of the pairs' ratios. What slows both for longer than a pair
// cancels within it; a burst that falls on one repetition spoils one pair,
// which the median drops. The pairs of all comparisons are taken in rounds,
// one of each comparison a round, so that a slow stretch of minutes falls on
// a few pairs of every comparison rather than on all pairs of one. The spread
// printed beside a ratio runs from the pairs' lower quartile to their upper.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline constexpr double no_ceiling = std::numeric_limits<double>::infinity();

struct Comparison {
    std::string ours;
    std::string reference;
    double ceiling;
};

// The value a fraction of the way up sorted values, between neighbours.
// Ex: {1, 2, 3, 4}: quantile(.., 0.5) -> 2.5, quantile(.., 0.25) -> 1.75
inline double quantile(const std::vector<double> &sorted, double fraction) {
    const double place = fraction * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(place);
    if (below + 1 >= sorted.size()) return sorted.back();
    return sorted[below] + (place - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

// A benchmark's name as a pattern that matches it and no other.
inline std::string as_pattern(const std::string &name) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(name, special, "\\$&");
}

// Why a run measured nothing, or nullptr when it measured. Google Benchmark
// 1.8 renamed error_occurred and error_message to skipped and skip_message,
// so the run's own members tell which it has.
template <typename Run>
const std::string *failure(const Run &run) {
    if constexpr (requires { run.skip_message; })
        return run.skipped ? &run.skip_message : nullptr;
    else
        return run.error_occurred ? &run.error_message : nullptr;
}

// Keeps the runs of one call of RunSpecifiedBenchmarks instead of printing them.
class Collector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override { runs_.insert(runs_.end(), runs.begin(), runs.end()); }
    std::vector<Run> take() { return std::exchange(runs_, {}); }

private:
    std::vector<Run> runs_;
};

// Takes the comparisons' pairs in rounds, then prints what they measured.
class PairedRuns {
public:
    using Run = benchmark::BenchmarkReporter::Run;

    PairedRuns(std::vector<Comparison> comparisons, int pairs)
        : comparisons_(std::move(comparisons)), pairs_(pairs), ratios_(comparisons_.size()) {}

    void run() {
        for (int pair = 0; pair < pairs_; ++pair)
            for (std::size_t c = 0; c < comparisons_.size(); ++c) {
                const Comparison &comparison = comparisons_[c];
                const bool ours_first = pair % 2 == 0;
                const double first = seconds(measure(ours_first ? comparison.ours : comparison.reference));
                const double second = seconds(measure(ours_first ? comparison.reference : comparison.ours));
                ratios_[c].push_back(ours_first ? first / second : second / first);
            }
    }

    // One repetition of a benchmark in no comparison, for its counters.
    void run_once(const std::string &name) { measure(name); }

    // Every benchmark's median repetition as Google Benchmark prints it (its
    // counters included), then the comparisons.
    void report(benchmark::ConsoleReporter &console) const {
        std::size_t width = 10;
        for (const auto &[name, runs] : runs_) width = std::max(width, name.size());
        print_context(console, width);
        for (const auto &[name, runs] : runs_) console.ReportRuns({median_run(runs)});

        int name_width = 30;
        for (const Comparison &c : comparisons_)
            name_width = std::max(name_width, static_cast<int>(c.ours.size() + c.reference.size() + 3));
        std::printf("\n%d pairs a comparison; ratio: their median; spread: their quartiles\n", pairs_);
        std::printf("%-*s %8s %15s %8s\n", name_width, "comparison (ours / reference)", "ratio", "spread", "ceiling");
        for (std::size_t c = 0; c < comparisons_.size(); ++c) {
            const Comparison &comparison = comparisons_[c];
            std::vector<double> sorted = ratios_[c];
            std::sort(sorted.begin(), sorted.end());
            const double ratio = quantile(sorted, 0.5);
            char spread[32];
            std::snprintf(spread, sizeof spread, "%.3f-%.3f", quantile(sorted, 0.25), quantile(sorted, 0.75));
            const std::string name = comparison.ours + " / " + comparison.reference;
            if (comparison.ceiling == no_ceiling)
                std::printf("%-*s %8.3f %15s %8s recorded\n", name_width, name.c_str(), ratio, spread, "-");
            else
                std::printf("%-*s %8.3f %15s %8.2f %s\n", name_width, name.c_str(), ratio, spread,
                            comparison.ceiling, ratio <= comparison.ceiling ? "ok" : "OVER");
        }
    }

private:
    // One repetition of the benchmark of that name, Google Benchmark choosing
    // its iterations as it does for every repetition.
    const Run &measure(const std::string &name) {
        benchmark::RunSpecifiedBenchmarks(&collector_, "^" + as_pattern(name) + "$");
        std::vector<Run> runs = collector_.take();
        const std::string *why = runs.size() == 1 ? failure(runs.front()) : nullptr;
        if (runs.size() != 1 || why) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), why ? why->c_str() : "no such benchmark");
            std::exit(1);
        }
        std::vector<Run> &kept = runs_[name];
        kept.push_back(std::move(runs.front()));
        return kept.back();
    }

    static double seconds(const Run &run) { return run.real_accumulated_time / static_cast<double>(run.iterations); }

    static Run median_run(std::vector<Run> runs) {
        std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return seconds(a) < seconds(b); });
        return runs[runs.size() / 2];
    }

    static void print_context(benchmark::ConsoleReporter &console, std::size_t width) {
        benchmark::BenchmarkReporter::Context context;
        context.name_field_width = width;
        console.ReportContext(context);
    }

    std::vector<Comparison> comparisons_;
    int pairs_;
    std::vector<std::vector<double>> ratios_;
    std::map<std::string, std::vector<Run>> runs_;
    Collector collector_;
};

// Nine pairs of repetitions of a tenth of a second each, each after a tenth
// of a second of warming up, unless the command line says otherwise
// (--pairs=N, --benchmark_min_time=S, --benchmark_min_warmup_time=S). The
// warm-up puts back what the benchmark run before left otherwise: its caches,
// its heap (copy_rows takes a sixth longer straight after a save of ten million
// rows). --benchmark_filter picks the comparisons it matches a benchmark of.
// Each benchmark in alone, in no comparison, runs once after the pairs.
inline int run_with_ratios(int argc, char **argv, std::vector<Comparison> comparisons,
                           const std::vector<std::string> &alone = {}) {
    int pairs = 9;
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--pairs=", 8) == 0)
            pairs = std::max(1, std::atoi(argv[i] + 8));
        else
            arguments.push_back(argv[i]);
    }
    static char min_time[] = "--benchmark_min_time=0.1", warm_up[] = "--benchmark_min_warmup_time=0.1";
    for (char *flag : {min_time, warm_up}) {
        const std::size_t name_length = std::strchr(flag, '=') + 1 - flag;
        if (std::none_of(arguments.begin(), arguments.end(),
                         [&](const char *argument) { return std::strncmp(argument, flag, name_length) == 0; }))
            arguments.push_back(flag);
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;

    const std::string filter = benchmark::GetBenchmarkFilter();
    const std::regex picked(filter.empty() || filter == "all" ? std::string(".") : filter);
    const auto chosen = [&](const std::string &name) { return std::regex_search(name, picked); };
    std::vector<Comparison> chosen_comparisons;
    for (Comparison &c : comparisons)
        if (chosen(c.ours) || chosen(c.reference)) chosen_comparisons.push_back(std::move(c));

    PairedRuns paired(std::move(chosen_comparisons), pairs);
    paired.run();
    for (const std::string &name : alone)
        if (chosen(name)) paired.run_once(name);
    benchmark::ConsoleReporter console;
    paired.report(console);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
