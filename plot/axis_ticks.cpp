#include "plot/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plot {

namespace {

// Past this many units of a step from 0 a tick could no longer be written
// with 64-bit digits; doubles never get there (their spacing is 2^-52 of a
// value, so a tick is at most a few times 2^52 * wanted steps from 0).
constexpr double farthest_step = 1e17;

// value * 10^exponent, the power taken in two halves: 10^-323 is no normal
// double and 10^-330 none at all, but the ticks of a few denormals are scaled
// by them. Exponents within +-600, as the doubles' ticks need.
double times_power_of_ten(double value, int exponent) {
    const int half = exponent / 2;
    return value * std::pow(10.0, half) * std::pow(10.0, exponent - half);
}

struct Decimal {
    bool negative;
    std::string digits;  // without trailing zeros, when not "0"
    int exponent;        // of the last digit
    int leading() const { return exponent + static_cast<int>(digits.size()) - 1; }
};

Decimal decimal_of(TickValue tick) {
    const bool negative = tick.digits < 0;
    auto magnitude = negative ? 0 - static_cast<std::uint64_t>(tick.digits) : static_cast<std::uint64_t>(tick.digits);
    int exponent = tick.exponent;
    while (magnitude != 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        ++exponent;
    }
    return {negative, std::to_string(magnitude), exponent};
}

std::string plain_text(const Decimal &d, std::string_view separator) {
    std::string text = d.negative ? "-" : "";
    if (d.exponent >= 0) return text + d.digits + std::string(static_cast<std::size_t>(d.exponent), '0');
    const auto decimals = static_cast<std::size_t>(-d.exponent);
    std::string digits = d.digits;
    if (digits.size() <= decimals) digits.insert(0, decimals - digits.size() + 1, '0');
    const std::size_t whole = digits.size() - decimals;
    return text + digits.substr(0, whole) + std::string(separator) + digits.substr(whole);
}

std::string exponent_text(const Decimal &d, std::string_view separator) {
    std::string text = d.negative ? "-" : "";
    text += d.digits.front();
    if (d.digits.size() > 1) text += std::string(separator) + d.digits.substr(1);
    return text + "E" + std::to_string(d.leading());
}

}  // namespace

double TickValue::value() const { return times_power_of_ten(static_cast<double>(digits), exponent); }

std::vector<TickValue> round_ticks(double low, double high, int wanted, int least_exponent) {
    std::vector<TickValue> ticks;
    if (!(low < high) || !std::isfinite(low) || !std::isfinite(high)) return ticks;
    wanted = std::max(wanted, 1);
    // A span past the largest double is measured in halves; either is finite and above 0.
    const bool halved = !std::isfinite(high - low);
    const double span = halved ? high / 2 - low / 2 : high - low;
    // The step's power of ten from logarithms, which stay finite where span / wanted
    // would fall below the least double. log10 of an exact power of ten may
    // land just below it; the mantissa test below then takes 10 and moves up a power.
    const double raw_exponent = std::log10(span) + (halved ? std::log10(2.0) : 0.0) - std::log10(wanted);
    int exponent = static_cast<int>(std::floor(raw_exponent));
    int mantissa = 1;
    if (exponent < least_exponent) {
        exponent = least_exponent;
    } else {
        const double fraction = times_power_of_ten(span, -exponent) / wanted * (halved ? 2 : 1);
        // The round step nearest the raw one (splitting at about the geometric means).
        mantissa = fraction < 1.5 ? 1 : fraction < 3.2 ? 2 : fraction < 7.1 ? 5 : 10;
        if (mantissa == 10) {
            mantissa = 1;
            ++exponent;
        }
    }
    // The ends in units of the step, scaled rather than divided by a step that
    // may be no double.
    const double first = std::ceil(times_power_of_ten(low, -exponent) / mantissa);
    const double last = std::floor(times_power_of_ten(high, -exponent) / mantissa);
    if (!(std::fabs(first) <= farthest_step && std::fabs(last) <= farthest_step)) return ticks;
    for (auto k = static_cast<std::int64_t>(first); k <= static_cast<std::int64_t>(last); ++k) {
        const TickValue tick{k * mantissa, exponent};
        // The quotients above are rounded: a tick a rounding past an end is
        // left out. Between a few neighbouring doubles round ticks fall on the
        // same double: the first of them stands for the rest.
        const double value = tick.value();
        if (value >= low && value <= high && (ticks.empty() || value > ticks.back().value())) ticks.push_back(tick);
    }
    return ticks;
}

std::vector<TickValue> logarithmic_ticks(double low_exponent, double high_exponent, int wanted) {
    constexpr double least_decades = 1.9;
    // Past the largest double (log10 of it is 308.25) the axis ends there.
    if (high_exponent - low_exponent < least_decades)
        return round_ticks(std::pow(10.0, low_exponent),
                           std::min(std::pow(10.0, high_exponent), std::numeric_limits<double>::max()), wanted);
    std::vector<TickValue> ticks;
    for (const TickValue power : round_ticks(low_exponent, high_exponent, wanted, 0))
        ticks.push_back({1, static_cast<int>(power.value())});
    return ticks;
}

std::vector<std::string> tick_labels(const std::vector<TickValue> &ticks, std::string_view separator, bool whole) {
    std::vector<Decimal> decimals;
    bool exponent_form = false;
    for (const TickValue tick : ticks) {
        decimals.push_back(decimal_of(tick));
        const Decimal &d = decimals.back();
        if (!whole && tick.digits != 0 && (d.leading() >= 6 || d.leading() < -3)) exponent_form = true;
    }
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const Decimal &d = decimals[i];
        if (ticks[i].digits == 0)
            labels.emplace_back("0");
        else
            labels.push_back(exponent_form ? exponent_text(d, separator) : plain_text(d, separator));
    }
    return labels;
}

}  // namespace plot
