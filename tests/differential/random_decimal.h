#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "support/decimal_model.h"

namespace model {

// A random number text and its parts: up to 30 digits in all around the
// separator, exponents up to largest_exponent either way, written in every
// way the reader takes them (spaces, signs, e or E, leading zeros).
struct RandomDecimal {
    std::string text;
    model::DecimalParts parts;
};

inline RandomDecimal random_decimal(std::mt19937_64 &random, const std::string &separator,
                                    std::uint64_t largest_exponent) {
    const auto below = [&](std::uint64_t n) { return random() % n; };
    RandomDecimal d;
    const auto digits = [&](std::uint64_t count) {
        std::string s;
        for (std::uint64_t i = 0; i < count; ++i) s += static_cast<char>('0' + below(10));
        return s;
    };
    const std::uint64_t total = 1 + below(30);
    const std::uint64_t whole = below(total + 1);
    d.parts.whole = digits(whole);
    d.parts.fraction = digits(total - whole);
    d.parts.negative = below(3) == 0;
    d.text = std::string(below(3), ' ') + (d.parts.negative ? "-" : below(4) == 0 ? "+" : "");
    d.text += d.parts.whole;
    if (!d.parts.fraction.empty() || below(4) == 0) d.text += separator + d.parts.fraction;
    if (below(5) != 0) {
        d.parts.exponent = static_cast<std::int64_t>(below(largest_exponent + 1));
        const bool negative = below(2) == 0;
        d.text += below(2) ? "E" : "e";
        d.text += negative ? "-" : below(3) == 0 ? "+" : "";
        if (d.parts.exponent < 50) d.text += std::string(below(3), '0');
        d.text += std::to_string(d.parts.exponent);
        if (negative) d.parts.exponent = -d.parts.exponent;
    }
    d.text += std::string(below(3), ' ');
    return d;
}

}  // namespace model
