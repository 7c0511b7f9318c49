#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/decimal_model.h"
#include "support/extended_literal.h"
#include "number_text/two_decimal_text.h"

namespace {

using number_text::DecimalSeparator;

// Any finite encoding the hardware takes: a random sign, exponent field and
// significand (denormals and zero included when the field is 0).
long double random_encoding(std::mt19937_64 &random) {
    std::uint64_t significand = random();
    const auto sign_and_exponent = static_cast<std::uint16_t>(random() % 0x7FFF | (random() & 1) << 15);
    if (sign_and_exponent & 0x7FFF)
        significand |= std::uint64_t{1} << 63;
    else
        significand &= ~(std::uint64_t{1} << 63);
    unsigned char bytes[16] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &sign_and_exponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The nearest extended value to a random decimal with three decimals ending
// in 5 (the half-cent cut) or to a random 15- to 19-digit integer times a
// power of ten (the 18-digit and exponent forms' cuts), with its neighbours.
std::vector<long double> near_a_cut(std::mt19937_64 &random) {
    mpq_class exact_value;
    if (random() % 2) {
        exact_value = mpq_class(mpz_class(exact::from_uint64(random() % 1'000'000'000'000'000ull) * 10 + 5), 1000);
    } else {
        const unsigned long digits = 15 + random() % 5;
        mpz_class n = exact::from_uint64(random()) % exact::power_of_ten(digits - 1) + exact::power_of_ten(digits - 1);
        n = n * 10 + 5;  // half a unit past a cut
        const long power = static_cast<long>(random() % 200) - 100;
        exact_value = power >= 0 ? mpq_class(n * exact::power_of_ten(static_cast<unsigned long>(power)))
                                 : mpq_class(n, exact::power_of_ten(static_cast<unsigned long>(-power)));
    }
    exact_value.canonicalize();
    const long double nearest = exact::nearest_extended(random() % 2 ? mpq_class(-exact_value) : exact_value);
    return {std::nextafter(nearest, -INFINITY), nearest, std::nextafter(nearest, INFINITY)};
}

TEST(TwoDecimalTextAgainstTheModel, EveryRandomValueShowsAsTheModelWritesIt) {
    if (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "long double is not the x87 80-bit format here";
    std::mt19937_64 random(20240612);
    std::vector<long double> values{0.0L,
                                    -0.0L,
                                    std::numeric_limits<long double>::max(),
                                    std::numeric_limits<long double>::min(),
                                    std::numeric_limits<long double>::denorm_min(),
                                    1e18L,
                                    std::nextafter(1e18L, 0.0L),
                                    999999999999999999.5L};
    for (int i = 0; i < 100000 / model::case_share; ++i) values.push_back(random_encoding(random));
    for (int i = 0; i < 40000 / model::case_share; ++i)
        for (const long double v : near_a_cut(random)) values.push_back(v);
    // Every binary exponent from tiny to huge, at the bottom and the top of its binade.
    for (int b = -16382; b < 16384; b += model::case_share) {
        values.push_back(std::ldexp(1.0L, b));
        values.push_back(std::nextafter(std::ldexp(1.0L, b + 1), 0.0L));
    }

    int differences = 0;
    for (const std::string separator : {",", "\u066B"}) {
        for (const long double v : values) {
            const std::string shown =
                number_text::two_decimal_text(extended(v), DecimalSeparator::first_character_of(separator)).str();
            const std::string expected = model::sum_text(v, separator);
            if (shown != expected && ++differences <= 5)
                ADD_FAILURE() << std::hexfloat << static_cast<double>(v) << ": shows " << shown << ", the model writes "
                              << expected;
        }
    }
    const auto cases = static_cast<int>(2 * values.size());
    RecordProperty("cases", cases);
    std::cout << "two_decimal_text: " << cases << " values, " << differences << " differences\n";
    EXPECT_EQ(differences, 0);
}

}  // namespace
