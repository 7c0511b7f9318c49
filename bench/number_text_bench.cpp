// Our conversions against the C library's on the same values and texts.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "number_text/read_decimal.h"
#include "number_text/two_decimal_text.h"
#include "projection/projection.h"
#include "ratio_report.h"

namespace {

// Times turning long doubles into two-decimal text and texts into long doubles, ours and the C
// library's over the same inputs. Each benchmark body is handed a function that builds its inputs,
// calls it once before the timed loop, then takes one input per iteration, going round the list.
// The function and case names joined at registration are the keys by which main pairs ours with
// its reference.
constexpr number_text::DecimalSeparator point('.');

// The fixed seed gives both competitors the same list. The remainder plus 1000000 lies in 1000000
// to 9999999, so the sums run from 10000.00 to 99999.99.
std::vector<long double> small_sums() {
    std::mt19937_64 random(1);
    std::vector<long double> sums;
    for (int i = 0; i < 1000; ++i) sums.push_back(static_cast<long double>(random() % 9000000 + 1000000) / 100);
    return sums;
}

std::vector<long double> default_run_sums() {
    const auto p = projection::Projection::compute({"10000", "1000", "13", "8", true}, point);
    std::vector<long double> sums;
    for (std::int32_t year = 0; year <= 1000; ++year) sums.push_back(p.sum_after(year));
    return sums;
}

// Exponents, not sums, are drawn evenly, from 18.5 up to 300: the values spread over all
// magnitudes from about 3.16e18, where evenly drawn sums would crowd at the top.
std::vector<long double> exponent_form_sums() {
    std::mt19937_64 random(2);
    std::uniform_real_distribution<double> exponent(18.5, 300);
    std::vector<long double> sums;
    for (int i = 0; i < 1000; ++i) sums.push_back(std::pow(10.0L, static_cast<long double>(exponent(random))));
    return sums;
}

void ours_text(benchmark::State &state, std::vector<long double> (*values)()) {
    const auto sums = values();
    std::size_t i = 0;
    for (auto _ : state) {
        auto text = number_text::two_decimal_text(sums[i], point);
        benchmark::DoNotOptimize(text);
        if (++i == sums.size()) i = 0;
    }
}

void snprintf_text(benchmark::State &state, std::vector<long double> (*values)()) {
    const auto sums = values();
    std::size_t i = 0;
    // Room for the longest finite x87 long double in %.2Lf: 4933 digits, the point, two decimals,
    // a sign and the terminator make 4938.
    char text[5000];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.2Lf", sums[i]));
        benchmark::ClobberMemory();
        if (++i == sums.size()) i = 0;
    }
}

BENCHMARK_CAPTURE(ours_text, small, small_sums);
BENCHMARK_CAPTURE(snprintf_text, small, small_sums);
BENCHMARK_CAPTURE(ours_text, default_run, default_run_sums);
BENCHMARK_CAPTURE(snprintf_text, default_run, default_run_sums);
BENCHMARK_CAPTURE(ours_text, exponent_form, exponent_form_sums);
BENCHMARK_CAPTURE(snprintf_text, exponent_form, exponent_form_sums);

std::vector<std::string> short_texts() { return {"10000", "13", "8", "10000.5", "1000", "250.75", "99", "1e3"}; }

std::vector<std::string> long_texts() {
    std::mt19937_64 random(3);
    std::vector<std::string> texts;
    for (int i = 0; i < 1000; ++i) {
        std::string digits;
        // 20 to 30 digits, more than the 19 that are sure to fit a 64-bit integer.
        const int length = 20 + static_cast<int>(random() % 11);
        for (int d = 0; d < length; ++d) digits += static_cast<char>('0' + random() % 10);
        // The index is 0 to length - 1, so the point may come first but never last.
        digits.insert(static_cast<std::size_t>(random() % static_cast<unsigned>(length)), ".");
        texts.push_back(digits);
    }
    return texts;
}

void ours_read(benchmark::State &state, std::vector<std::string> (*make)()) {
    const auto texts = make();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(number_text::read_decimal(texts[i], point));
        if (++i == texts.size()) i = 0;
    }
}

void strtold_read(benchmark::State &state, std::vector<std::string> (*make)()) {
    const auto texts = make();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtold(texts[i].c_str(), nullptr));
        if (++i == texts.size()) i = 0;
    }
}

BENCHMARK_CAPTURE(ours_read, short, short_texts);
BENCHMARK_CAPTURE(strtold_read, short, short_texts);
BENCHMARK_CAPTURE(ours_read, long, long_texts);
BENCHMARK_CAPTURE(strtold_read, long, long_texts);

}  // namespace

int main(int argc, char **argv) {
    // With a ceiling of 0.2, a snprintf median of 500 ns allows ours 100 ns. A name that matches
    // no measured benchmark drops its row without a message, and an OVER verdict still exits with
    // 0.
    return bench::run_with_ratios(argc, argv,
                                  {
                                      {"ours_text/small", "snprintf_text/small", 0.2},
                                      {"ours_text/default_run", "snprintf_text/default_run", 0.2},
                                      {"ours_text/exponent_form", "snprintf_text/exponent_form", 0.2},
                                      {"ours_read/short", "strtold_read/short", 0.5},
                                      {"ours_read/long", "strtold_read/long", 0.5},
                                  });
}
