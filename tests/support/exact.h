#pragma once

// Exact arithmetic for checking the program's 80-bit results: GMP rationals
// and the rounding of a rational to an x87 extended value, written here
// independently of the code under test.

#include <gmpxx.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace exact {

inline mpz_class power_of_ten(unsigned long exponent) {
    mpz_class result;
    mpz_ui_pow_ui(result.get_mpz_t(), 10, exponent);
    return result;
}

inline mpz_class from_uint64(std::uint64_t value) {
    mpz_class result;
    mpz_import(result.get_mpz_t(), 1, 1, sizeof value, 0, 0, &value);
    return result;
}

inline std::uint64_t to_uint64(const mpz_class &value) {
    std::uint64_t result = 0;
    mpz_export(&result, nullptr, 1, sizeof result, 0, 0, value.get_mpz_t());
    return result;
}

// The exact value of a finite extended number.
inline mpq_class rational(long double value) {
    if (value == 0) return 0;
    int exponent;
    const long double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    mpq_class result(from_uint64(significand));
    exponent -= 64;
    if (exponent >= 0)
        result *= mpq_class(mpz_class(1) << static_cast<mp_bitcnt_t>(exponent));
    else
        result /= mpq_class(mpz_class(1) << static_cast<mp_bitcnt_t>(-exponent));
    result.canonicalize();
    return value < 0 ? mpq_class(-result) : result;
}

// Rounds q to the nearest integer, ties to even.
inline mpz_class round_half_even(mpq_class q) {
    q.canonicalize();
    mpz_class floor_value;
    mpz_fdiv_q(floor_value.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
    const mpq_class remainder = q - floor_value;
    const mpq_class half(1, 2);
    if (remainder > half || (remainder == half && mpz_odd_p(floor_value.get_mpz_t()))) ++floor_value;
    return floor_value;
}

// q rounded to the nearest extended value (64-bit significand, ties to even),
// for values in the normal range.
inline long double nearest_extended(const mpq_class &q) {
    if (q == 0) return 0;
    const bool negative = q < 0;
    const mpq_class magnitude = negative ? mpq_class(-q) : q;
    // Find k with 2^k <= magnitude < 2^(k+1).
    long k = static_cast<long>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 2)) -
             static_cast<long>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 2));
    auto power_of_two = [](long e) {
        return e >= 0 ? mpq_class(mpz_class(1) << static_cast<mp_bitcnt_t>(e))
                      : mpq_class(1, mpz_class(1) << static_cast<mp_bitcnt_t>(-e));
    };
    while (magnitude < power_of_two(k)) --k;
    while (magnitude >= power_of_two(k + 1)) ++k;
    mpz_class significand = round_half_even(magnitude * power_of_two(63 - k));
    if (significand == mpz_class(1) << 64) {
        significand >>= 1;
        ++k;
    }
    const long double result = std::ldexp(static_cast<long double>(to_uint64(significand)), static_cast<int>(k - 63));
    return negative ? -result : result;
}

}  // namespace exact
