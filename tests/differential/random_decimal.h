#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "support/decimal_model.h"
#include "support/exact.h"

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

namespace model {

// A text of 4,900 to 20,000 digits: a whole number, a fraction or both, with
// an exponent or without, the exponent mostly taking the value into the
// extended range, and often leading zeros (values down among the denormals),
// one digit repeated, or a tail of zeros.
inline RandomDecimal long_decimal(std::mt19937_64 &random, const std::string &separator) {
    const auto below = [&](std::uint64_t n) { return random() % n; };
    const std::uint64_t length = 4900 + below(15101);
    std::string digits;
    const char repeated = static_cast<char>('1' + below(9));
    const std::uint64_t style = below(3), zeros = below(3) == 0 ? below(length) : 0;
    const std::uint64_t tail = style == 2 ? below(length) : length;
    for (std::uint64_t i = 0; i < length; ++i)
        digits += i < zeros || i >= tail ? '0' : style == 1 ? repeated : static_cast<char>('0' + below(10));
    if (zeros < tail) digits[zeros] = '1';

    RandomDecimal d;
    const std::uint64_t shape = below(3);  // whole, fraction, both
    const std::uint64_t whole = shape == 0 ? length : shape == 1 ? 0 : below(length);
    d.parts.whole = digits.substr(0, whole);
    d.parts.fraction = digits.substr(whole);
    d.parts.negative = below(3) == 0;
    d.text = (d.parts.negative ? "-" : "") + d.parts.whole;
    if (!d.parts.fraction.empty()) d.text += separator + d.parts.fraction;
    if (below(2) == 0) {
        // The value's decimal exponent without one: its whole digits, or less its
        // fraction's leading zeros.
        const auto significant = static_cast<std::int64_t>(std::min(digits.find_first_not_of('0'), digits.size()));
        const std::int64_t unscaled = static_cast<std::int64_t>(whole) - significant;
        const std::int64_t wanted = static_cast<std::int64_t>(below(9900)) - 4960;
        d.parts.exponent = std::clamp<std::int64_t>(wanted - unscaled, -4999, 4999);
        d.text += "E" + std::to_string(d.parts.exponent);
    }
    return d;
}

// A midpoint between neighbouring extended values (the threshold of overflow
// among them) written out in full as ",<digits>E<exponent>", then either
// exactly, or just above or below it by a digit thousands of places on: where
// only the digits past what can change the significand decide the rounding.
// Above it, the digit is the last, or one past the 11,520 significant digits a
// reading keeps with zeros after it.
inline RandomDecimal long_midpoint(std::mt19937_64 &random, const std::string &separator) {
    const auto below = [&](std::uint64_t n) { return random() % n; };
    // The last significand bit's weight, and the significand: denormals take the least weight.
    const bool denormal = below(8) == 0;
    const std::int64_t last_bit = denormal ? -16445 : static_cast<std::int64_t>(below(32766)) - 16382 - 63;
    std::uint64_t significand = random();
    significand = denormal ? significand >> 1 : significand | std::uint64_t{1} << 63;
    std::int64_t weight = last_bit;
    if (!denormal && below(16) == 0) {  // the largest finite value, and the threshold past it
        significand = ~std::uint64_t{0};
        weight = 16383 - 63;
    }
    const mpz_class odd = 2 * exact::from_uint64(significand) + 1;  // the midpoint is odd * 2^(weight - 1)
    mpz_class spelled;
    std::int64_t fraction_places = 0;
    if (weight - 1 >= 0) {
        spelled = odd << static_cast<mp_bitcnt_t>(weight - 1);
    } else {
        fraction_places = 1 - weight;
        mpz_ui_pow_ui(spelled.get_mpz_t(), 5, static_cast<unsigned long>(fraction_places));
        spelled *= odd;
    }
    const std::string exact_digits = spelled.get_str();
    const auto places = static_cast<std::int64_t>(exact_digits.size());
    const std::uint64_t side = below(4);  // exactly, above, below, above by a digit zeros follow
    std::string digits = side == 2 ? mpz_class(spelled - 1).get_str() : exact_digits;
    digits.insert(0, exact_digits.size() - digits.size(), '0');
    if (side == 3) {
        constexpr std::uint64_t kept_digits = 11'520;
        const std::uint64_t far = std::max<std::uint64_t>(digits.size(), kept_digits) + below(4000);
        digits.append(far - digits.size(), '0');
        digits += '1';
        digits.append(1 + below(4000), '0');
    } else {
        const std::uint64_t length = std::max<std::uint64_t>(digits.size() + 1, 4900 + below(15101));
        digits.append(length - digits.size() - 1, side == 2 ? '9' : '0');
        digits += side == 0 ? '0' : side == 1 ? '1' : '9';
    }

    RandomDecimal d;
    d.parts.fraction = digits;
    d.parts.exponent = places - fraction_places;
    d.text = separator + digits + "E" + std::to_string(d.parts.exponent);
    return d;
}

}  // namespace model
