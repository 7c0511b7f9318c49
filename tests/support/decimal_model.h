#pragma once

// The program's arithmetic recomputed another way: every extended operation by
// MPFR (support/extended_model.h), the powers of ten by MPFR from the exact
// integers, every rounding to an integer and every digit by GMP. Nothing here
// calls the code under test.

#include <gmpxx.h>
#include <mpfr.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "number_text/extended.h"
#include "support/exact.h"
#include "support/extended_model.h"

namespace model {

using extended_model::Value;

// Unoptimised builds (the sanitizers') try a twentieth of the cases: there every
// MPFR value goes through the checked allocator, and the memory checks need
// the code's paths, which the fewer cases still cover, more than the count.
#ifdef __OPTIMIZE__
inline constexpr int case_share = 1;
#else
inline constexpr int case_share = 20;
#endif

// The x87's 80 bits, or the whole of a wider long double.
inline bool same_bits(long double a, long double b) {
    return std::memcmp(&a, &b, std::numeric_limits<long double>::digits == 64 ? 10 : sizeof a) == 0;
}
#if MIRTAL_SOFT_EXTENDED
inline bool same_bits(number_text::Extended a, long double b) { return same_bits(static_cast<long double>(a), b); }
#endif

// 10^k correctly rounded to a 64-bit significand, ties to even, for k < 5120.
inline long double power_of_ten(unsigned long k) {
    static const std::array<long double, 5120> powers = [] {
        std::array<long double, 5120> table{};
        mpfr_t power;
        mpfr_init2(power, 64);
        for (unsigned long i = 0; i < table.size(); ++i) {
            mpfr_ui_pow_ui(power, 10, i, MPFR_RNDN);   // one rounding of the exact power
            table[i] = mpfr_get_ld(power, MPFR_RNDN);  // exact: 64 bits and in range
        }
        mpfr_clear(power);
        return table;
    }();
    return powers.at(k);
}

// x * 10^p in the program's three steps: by 10^(p mod 32), then by
// 10^(32 * ((p div 32) mod 16)) unless that is 10^0, then by 10^(512 * (p div 512))
// unless that is 10^0; dividing for p < 0. From |p| = 5120 on: infinity or 0 at once.
inline Value scale(Value x, std::int64_t p) {
    if (p == 0) return x;
    const bool up = p > 0;
    const auto m = static_cast<unsigned long>(up ? p : -p);
    if (m >= 5120) return Value(up ? std::numeric_limits<long double>::infinity() : 0.0L);
    const auto step = [&](unsigned long power) {
        x = up ? x * Value(power_of_ten(power)) : x / Value(power_of_ten(power));
    };
    step(m % 32);
    if ((m / 32) % 16 != 0) step(32 * ((m / 32) % 16));
    if (m / 512 != 0) step(512 * (m / 512));
    return x;
}

// A decimal number's parts, as a text spells them.
struct DecimalParts {
    bool negative = false;
    std::string whole, fraction;  // digits
    std::int64_t exponent = 0;
};

// The magnitude the parts spell, rounded once into the extended format by MPFR's
// own reading of the whole digit string.
inline long double nearest_value(const DecimalParts &parts) {
    const mpfr_exp_t saved_min = mpfr_get_emin(), saved_max = mpfr_get_emax();
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
    mpfr_t value;
    mpfr_init2(value, 64);
    const std::string digits = "0" + parts.whole + parts.fraction;
    const std::int64_t power = parts.exponent - static_cast<std::int64_t>(parts.fraction.size());
    // mpfr_strtofr, not mpfr_set_str: its result says which way it rounded,
    // which the rounding to a denormal's fewer bits needs.
    const std::string text = digits + "e" + std::to_string(power);
    int inexact = mpfr_strtofr(value, text.c_str(), nullptr, 10, MPFR_RNDN);
    inexact = mpfr_check_range(value, inexact, MPFR_RNDN);
    mpfr_subnormalize(value, inexact, MPFR_RNDN);
    const long double magnitude = mpfr_get_ld(value, MPFR_RNDN);
    mpfr_clear(value);
    mpfr_set_emin(saved_min);
    mpfr_set_emax(saved_max);
    return magnitude;
}

// The digits one by one as value * 10 + digit, each operation rounded, then one
// scaling; where that sum is infinite, or the scaling would give 0 for any sum
// (10^-5120 and below), the value the parts spell, rounded once.
inline long double read_value(const DecimalParts &parts) {
    Value value(0);
    for (const char digit : parts.whole + parts.fraction) {
        value = value * Value(10);
        value = value + Value(digit - '0');
    }
    const std::int64_t power = parts.exponent - static_cast<std::int64_t>(parts.fraction.size());
    const long double sum = value.get();
    const long double magnitude = std::isinf(sum) || (sum != 0 && power <= -5120) ? nearest_value(parts)
                                                                                    : scale(value, power).get();
    return parts.negative ? -magnitude : magnitude;
}

// The table's text of a finite value: its 18-digit form (the decimal exponent E
// estimated from the binary one b as floor(b * 19728 / 65536) + 1, one scaling by
// 10^(18 - E), an integer ties to even; one place less if that reached 10^18),
// then two decimals rounded half up, or from E > 18 on at most 15 significant
// digits rounded half up, trailing zeros dropped, with "E" and the exponent.
inline std::string sum_text(long double v, const std::string &separator) {
    const bool negative = std::signbit(v);
    const long double magnitude = std::fabs(v);
    if (!(magnitude >= std::numeric_limits<long double>::min())) return "0" + separator + "00";  // zero and denormals
    int frexp_exponent;
    std::frexp(magnitude, &frexp_exponent);
    const long b = frexp_exponent - 1;  // 2^b <= magnitude < 2^(b + 1)
    long E = static_cast<long>(std::floor(static_cast<double>(b * 19728) / 65536.0)) + 1;

    mpz_class n = exact::round_half_even(exact::rational(scale(Value(magnitude), 18 - E).get()));
    if (n >= exact::power_of_ten(18)) {
        const long double tenth = (Value(static_cast<long double>(exact::to_uint64(n))) / Value(10)).get();
        n = exact::round_half_even(exact::rational(tenth));
        ++E;
    }
    const auto digits = static_cast<long>(n.get_str().size());  // n * 10^(E - digits) is the value

    // n cut to `keep` digits, the first digit cut off deciding half up.
    const auto cut = [&](long keep) -> mpz_class {
        if (keep >= digits) return n * exact::power_of_ten(static_cast<unsigned long>(keep - digits));
        if (keep < 0) return 0;
        const mpz_class unit = exact::power_of_ten(static_cast<unsigned long>(digits - keep));
        mpz_class kept = n / unit;
        if ((n % unit) * 2 >= unit) ++kept;
        return kept;
    };
    if (E <= 18) {
        const mpz_class cents = cut(E + 2);  // n * 10^(E - digits) * 100
        std::string text = cents == 0 || !negative ? "" : "-";
        text += mpz_class(cents / 100).get_str() + separator;
        const std::string decimals = mpz_class(cents % 100 + 100).get_str();
        return text + decimals.substr(1);
    }
    const long kept_digits = digits < 15 ? digits : 15;
    std::string shown = cut(kept_digits).get_str();
    const long exponent = E - 1 + static_cast<long>(shown.size()) - kept_digits;
    while (shown.size() > 1 && shown.back() == '0') shown.pop_back();
    std::string text = negative ? "-" : "";
    text += shown.substr(0, 1);
    if (shown.size() > 1) text += separator + shown.substr(1);
    return text + "E" + std::to_string(exponent);
}

}  // namespace model
