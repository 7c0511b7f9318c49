// The chart's axes over every range a run can produce: ticks at round steps,
// labels in the table's conventions, never "inf" or "nan", never a range that
// collapses or overflows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "plot/axis_ticks.h"
#include "plot/chart_layout.h"

namespace {

using plot::Point;
using plot::Range;
using plot::TickValue;

constexpr double least_denormal = std::numeric_limits<double>::denorm_min();
constexpr double largest = std::numeric_limits<double>::max();

// A label read back as a number, by the C library rather than our writer:
// the separator becomes '.', "E" stays.
std::optional<long double> read_label(std::string label, const std::string &separator) {
    if (label.find('.') != std::string::npos && separator != ".") return std::nullopt;
    if (const auto at = label.find(separator); at != std::string::npos) label.replace(at, separator.size(), ".");
    char *end = nullptr;
    const long double value = std::strtold(label.c_str(), &end);
    if (label.empty() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Whether step is 1, 2 or 5 times a power of ten, to a rounding.
bool is_round_step(long double step) {
    const long double power = std::pow(10.0L, std::floor(std::log10(step) + 1e-9L));
    const long double mantissa = step / power;
    for (long double round : {1.0L, 2.0L, 5.0L, 10.0L})
        if (std::fabs(mantissa - round) < 1e-9L) return true;
    return false;
}

// Ticks and labels that a person can read off an axis over [low, high]; empty
// when they can, else what is wrong. Labels stay short, unless the range is so
// narrow that only many digits tell two ticks apart (a view of a few
// neighbouring doubles). The step is checked here unless the caller checks it
// (a logarithmic axis' powers of ten step by a round number of decades).
std::string check_axis(const std::vector<std::string> &labels, const std::vector<long double> &values,
                       long double low, long double high, const std::string &separator,
                       bool step_checked_apart = false) {
    const bool narrow = high - low < std::max(std::fabs(low), std::fabs(high)) * 1e-9L;
    const std::size_t longest = narrow ? 24 : 12;
    if (labels.empty()) return "no tick";
    if (labels.size() != values.size()) return "labels and ticks differ";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::optional<long double> read = read_label(labels[i], separator);
        if (!read) return "unreadable label '" + labels[i] + "'";
        if (labels[i].size() > longest) return "label '" + labels[i] + "' too long";
        const long double value = values[i];
        // A tick is placed at its label's value rounded to a double: among the denormals, a least denormal off.
        if (std::fabs(*read - value) > std::max(std::fabs(value) * 1e-15L, static_cast<long double>(least_denormal)))
            return "label '" + labels[i] + "' for " + std::to_string(static_cast<double>(value));
        if (value < low || value > high) return "tick '" + labels[i] + "' outside the range";
        if (i > 0 && !(value > values[i - 1])) return "tick '" + labels[i] + "' does not increase";
    }
    if (!step_checked_apart && values.size() >= 2 && !is_round_step(values[1] - values[0]))
        return "step from '" + labels[0] + "' to '" + labels[1] + "' is not round";
    return {};
}

// A range a rounding wider at each end, for values that went through pow and log10.
struct Bounds {
    long double low;
    long double high;
};
Bounds widened(long double low, long double high) {
    return {low - std::fabs(low) * 1e-15L, high + std::fabs(high) * 1e-15L};
}

// Whether [low, high] holds so few doubles that round ticks share them.
bool few_doubles(double low, double high) { return high - low < 1000 * (std::nextafter(high, INFINITY) - high); }

TEST(AxisTicks, AreRoundIncreasingAndReadableOverAnyRange) {
    struct Case {
        const char *name;
        double low;
        double high;
        int least_exponent;
        bool logarithmic;
    };
    constexpr int any = -4951;
    const Case cases[] = {
        {"the least denormals", least_denormal, 20 * least_denormal, any, false},
        {"0 to the least denormal", 0.0, least_denormal, any, false},
        {"the whole double range", -largest, largest, any, false},
        {"a run that overflows at its end", 1.13e4, largest, any, false},
        {"negative sums", -1.5e25, -1e4, any, false},
        {"two neighbouring doubles", 1e300, std::nextafter(1e300, 2e300), any, false},
        {"a few ulps of a plain sum", 10000.0, 10000.0 + 4e-12, any, false},
        {"tenths", 0.1, 0.7, any, false},
        {"the longest run's years", 2012.0, 2147483647.0, 0, false},
        {"two years", 2012.0, 2013.0, 0, false},
        {"log: the least denormal to the largest double", std::log10(least_denormal), std::log10(largest), any, true},
        {"log: the default run", std::log10(10500.0), std::log10(1.5e25), any, true},
        {"log: within a decade", std::log10(1.2e7), std::log10(1.8e7), any, true},
    };
    for (const Case &one : cases)
        for (const int wanted : {2, 4, 9}) {
            SCOPED_TRACE(std::string(one.name) + ", " + std::to_string(wanted) + " ticks wanted");
            const std::vector<TickValue> ticks = one.logarithmic
                                                     ? plot::logarithmic_ticks(one.low, one.high, wanted)
                                                     : plot::round_ticks(one.low, one.high, wanted, one.least_exponent);
            EXPECT_LE(static_cast<double>(ticks.size()), 1.5 * wanted + 2);
            ASSERT_FALSE(ticks.empty());
            std::vector<long double> values;
            for (const TickValue tick : ticks) values.push_back(tick.value());
            const std::vector<std::string> labels = plot::tick_labels(ticks, ",", one.least_exponent == 0);
            const long double value_low = one.logarithmic ? std::pow(10.0L, one.low) : one.low;
            const long double value_high = one.logarithmic ? std::pow(10.0L, one.high) : one.high;
            const Bounds range = widened(value_low, value_high);
            // The step is checked on the ticks' own digits: their values are rounded.
            EXPECT_EQ(check_axis(labels, values, range.low, range.high, ",", true), "");
            if (one.logarithmic && one.high - one.low > 2) {
                // Powers of ten on a log axis step by a round number of decades.
                if (values.size() >= 2) {
                    EXPECT_TRUE(is_round_step(std::round(std::log10(values[1])) - std::round(std::log10(values[0]))));
                }
            } else if (ticks.size() >= 2 && !few_doubles(one.low, one.high)) {
                // (Between a few neighbouring doubles only the ticks on distinct doubles stay.)
                EXPECT_EQ(ticks[1].exponent, ticks[0].exponent);
                EXPECT_TRUE(is_round_step(static_cast<long double>(ticks[1].digits - ticks[0].digits)));
            }
            if (one.least_exponent == 0) {
                for (const std::string &label : labels) EXPECT_EQ(label.find(','), std::string::npos) << label;
            }
        }
}

TEST(AxisTicks, LabelsAreWrittenAsTheTableWritesNumbers) {
    struct Case {
        const char *name;
        std::vector<TickValue> ticks;
        bool whole;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"plain, shortest decimals", {{0, 0}, {25, -1}, {5, 0}}, false, {"0", "2,5", "5"}},
        {"the table's exponent form", {{0, 0}, {5, 24}, {10, 24}, {15, 24}}, false, {"0", "5E24", "1E25", "1,5E25"}},
        {"from 10^6 on, all in exponent form", {{5, 5}, {10, 5}}, false, {"5E5", "1E6"}},
        {"small, down to 10^-3 plainly", {{1, -3}, {2, -3}}, false, {"0,001", "0,002"}},
        {"below 10^-3, in exponent form", {{5, -4}, {1, -3}}, false, {"5E-4", "1E-3"}},
        {"below 10^-3", {{-5, -324}, {5, -324}}, false, {"-5E-324", "5E-324"}},
        {"the largest double's decade", {{-17, 307}, {17, 307}}, false, {"-1,7E308", "1,7E308"}},
        {"years", {{2012, 0}, {2147483647, 0}}, true, {"2012", "2147483647"}},
        {"years in hundreds", {{20, 2}, {21, 2}}, true, {"2000", "2100"}},
    };
    for (const Case &one : cases) EXPECT_EQ(plot::tick_labels(one.ticks, ",", one.whole), one.labels) << one.name;
}

// A chart 600 by 223 pixels whose year labels take 7 pixels a character.
plot::ChartLayout lay_out(const std::vector<Point> &points, bool logarithmic, const std::string &separator) {
    plot::LinePoints line;
    line.add(points);
    return plot::lay_out_chart(line, {std::nullopt, logarithmic, separator, 600, 223, 560,
                                      [](std::string_view label) { return 7 * static_cast<int>(label.size()); }});
}

std::vector<std::string> labels_of(const std::vector<plot::Tick> &ticks) {
    std::vector<std::string> labels;
    for (const plot::Tick &tick : ticks) labels.push_back(tick.label);
    return labels;
}

TEST(ChartAxes, ReadRightForEveryRun) {
    struct Case {
        const char *name;
        std::vector<Point> points;
        const char *separator;
    };
    const Case cases[] = {
        {"up to the largest double", {{2012, 1.13e4}, {3000, 1e200}, {7742, largest}}, ","},
        {"down to the least denormal and 0", {{2012, 1e10}, {50000, 1e-300}, {60000, least_denormal}, {60001, 0}}, ","},
        {"one point at 0", {{2012, 0}}, ","},
        {"one point, the largest double", {{2012, largest}}, ","},
        {"one point, the least denormal", {{2012, least_denormal}}, "."},
        {"negative sums", {{2012, -1e4}, {2500, -3e30}, {3011, -largest}}, ","},
        {"from the largest double to the most negative, a span no double holds", {{2012, largest}, {2013, -largest}}, ","},
        {"the longest run's years", {{2012, 1e4}, {2147483647, 2e4}}, ","},
        {"two years", {{2012, 10500}, {2013, 11025}}, ","},
        {"the least denormals", {{2012, 3 * least_denormal}, {2013, least_denormal}}, ","},
    };
    for (const bool logarithmic : {false, true})
        for (const Case &one : cases) {
            SCOPED_TRACE(std::string(logarithmic ? "log: " : "linear: ") + one.name);
            const plot::ChartLayout layout = lay_out(one.points, logarithmic, one.separator);
            const Range x = layout.x_range;
            const Range y = layout.y_range;
            ASSERT_TRUE(std::isfinite(x.low) && std::isfinite(x.high) && x.low < x.high);
            ASSERT_TRUE(std::isfinite(y.low) && std::isfinite(y.high) && y.low < y.high);
            const std::vector<std::string> x_labels = labels_of(layout.x_ticks);
            const std::vector<std::string> y_labels = labels_of(layout.y_ticks);
            std::vector<long double> x_values;
            for (const std::string &label : x_labels) x_values.push_back(read_label(label, one.separator).value_or(NAN));
            EXPECT_EQ(check_axis(x_labels, x_values, x.low, x.high, one.separator), "") << "x axis";
            std::vector<long double> y_values;
            for (const std::string &label : y_labels) y_values.push_back(read_label(label, one.separator).value_or(NAN));
            EXPECT_EQ(check_axis(y_labels, y_values, widened(y.low, y.high).low, widened(y.low, y.high).high, one.separator,
                                 layout.logarithmic_shown && y.high / y.low > 100),
                      "")
                << "y axis";
            // What the chart draws lies within its plot: y scaled into 0..1.
            ASSERT_FALSE(layout.plotted.empty());
            for (const Point &point : layout.plotted) EXPECT_TRUE(point.y >= -1e-12 && point.y <= 1 + 1e-12) << point.y;
        }
}

}  // namespace
