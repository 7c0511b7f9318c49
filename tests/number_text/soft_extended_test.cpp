// The software extended type against the x87 unit itself: every operation on
// millions of operand pairs, bit for bit; elsewhere against the x87's results
// recorded as digests, and the conversions from and to each long double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>

#include "number_text/soft_extended.h"
#include "soft_extended_operands.h"

#if defined(__x86_64__) || defined(__i386__)
#include "number_text/extended_environment.h"
#endif

namespace soft_extended_operands {

// A case is named by its operation in ctest's list.
void PrintTo(Operation operation, std::ostream *os) { *os << name(operation); }

}  // namespace soft_extended_operands

namespace {

using number_text::SoftExtended;
using soft_extended_operands::Operation;

std::uint64_t seed(Operation operation) { return 0x6d69727461'6c0000u + static_cast<unsigned>(operation); }

#if defined(__x86_64__) || defined(__i386__)

// Random pairs per operation; the special values are mixed in among them.
// Fewer in a cross build, whose tests run emulated.
#ifndef MIRTAL_SOFT_EXTENDED_PAIRS
#define MIRTAL_SOFT_EXTENDED_PAIRS 10'000'000
#endif
constexpr long pairs = MIRTAL_SOFT_EXTENDED_PAIRS;

class SoftExtendedAgainstX87 : public testing::TestWithParam<Operation> {};

TEST_P(SoftExtendedAgainstX87, GivesTheHardwaresBitsOnMillionsOfPairs) {
    static_assert(std::numeric_limits<long double>::digits == 64, "the reference is the x87's 80-bit long double");
    const Operation operation = GetParam();
    soft_extended_operands::Generator generator(seed(operation));
    long differences = 0;
    number_text::in_extended_environment([&] {
        for (long i = 0; i < pairs; ++i) {
            const auto [a, b] = generator.pair();
            const auto difference = soft_extended_operands::compare_with_hardware(operation, a, b);
            if (difference && ++differences <= 10) ADD_FAILURE() << *difference;
        }
        return 0;
    });
    EXPECT_EQ(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, SoftExtendedAgainstX87, testing::ValuesIn(soft_extended_operands::operations));

#endif

// The x87's results on the first million of the pairs above, as digests: the
// software type must give them on every processor. Where the x87 is, its own
// digests are checked against them as well.
struct Digest {
    Operation operation;
    std::uint64_t x87;
};

void PrintTo(const Digest &digest, std::ostream *os) { *os << soft_extended_operands::name(digest.operation); }

class SoftExtendedDigest : public testing::TestWithParam<Digest> {};

constexpr long digest_pairs = 1'000'000;

TEST_P(SoftExtendedDigest, MatchesTheX87sOnAMillionPairs) {
    // Plain variables, not a structured binding: clang 14 cannot capture a binding in the lambda below.
    const Operation operation = GetParam().operation;
    const std::uint64_t x87 = GetParam().x87;
    EXPECT_EQ(soft_extended_operands::digest(operation, seed(operation), digest_pairs, soft_extended_operands::software_result), x87);
#if defined(__x86_64__) || defined(__i386__)
    number_text::in_extended_environment([&] {
        EXPECT_EQ(soft_extended_operands::digest(operation, seed(operation), digest_pairs, soft_extended_operands::hardware_result), x87);
        return 0;
    });
#endif
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, SoftExtendedDigest,
                         testing::Values(Digest{Operation::add, 0x6F9FA401584F48AB},
                                         Digest{Operation::subtract, 0x8EFF8DBA8129B3D1},
                                         Digest{Operation::multiply, 0x48830C69E28865E1},
                                         Digest{Operation::divide, 0xF4C866CD05042C50},
                                         Digest{Operation::compare, 0x3113010067F5C68E},
                                         Digest{Operation::to_double, 0x4E9797DEBDB3BC74}));

// Known answers that hold on every processor.
TEST(SoftExtended, KnownAnswers) {
    const SoftExtended third = SoftExtended(1) / SoftExtended(3);
    EXPECT_EQ(third.exponent_field(), 0x3FFD);
    EXPECT_EQ(third.significand(), 0xAAAAAAAAAAAAAAABu);
    // 2^64 - 1 needs all 64 bits; adding 1/2 is a tie that goes to the even 2^64.
    const SoftExtended all_ones(UINT64_MAX);
    const SoftExtended sum = all_ones + SoftExtended(1) / SoftExtended(2);
    EXPECT_EQ(sum.exponent_field(), 16383 + 64);
    EXPECT_EQ(sum.significand(), std::uint64_t{1} << 63);
    // The least denormal halved is a tie that goes to the even zero.
    const SoftExtended least = SoftExtended::from_fields(false, 0, 1);
    const SoftExtended half = least / SoftExtended(2);
    EXPECT_EQ(half.significand(), 0u);
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    EXPECT_EQ(static_cast<double>(SoftExtended::from_fields(false, 16383 + 1023, 0xFFFFFFFFFFFFFC00)),
              std::numeric_limits<double>::infinity());  // half an ulp past the largest double: a tie, to even
    EXPECT_EQ(static_cast<double>(SoftExtended::from_fields(false, 16383 + 1023, 0xFFFFFFFFFFFFFB80)),
              std::numeric_limits<double>::max());
    EXPECT_EQ(static_cast<double>(SoftExtended::from_fields(false, 16383 - 1075, top)), 0.0);
    EXPECT_EQ(static_cast<double>(SoftExtended::from_fields(false, 16383 - 1075, top | 0x800)), 0x1p-1074);
    const SoftExtended largest = SoftExtended::from_fields(false, 0x7FFE, ~std::uint64_t{0});
    EXPECT_TRUE(isinf(largest * SoftExtended(2)));
    EXPECT_TRUE(isnan(largest * SoftExtended(2) - largest * SoftExtended(2)));
    EXPECT_FALSE(isnan(largest) || isinf(largest));
    EXPECT_TRUE(SoftExtended(0) == -SoftExtended(0));
}

// 1 + fraction * 2^-64 as an extended value, exactly: the integer bit and the fraction below it.
SoftExtended one_and(std::uint64_t sixty_fourths) { return SoftExtended::from_fields(false, 16383, (std::uint64_t{1} << 63) | sixty_fourths >> 1); }

// A long double wider than the extended value (IEEE quadruple; IBM's pair of
// doubles) rounds to nearest, ties to even; one of at most 64 bits converts exactly.
TEST(SoftExtended, TakesEachLongDoubleRoundedToNearest) {
    constexpr int digits = std::numeric_limits<long double>::digits;
    EXPECT_TRUE(SoftExtended(0x1p-1074L) == SoftExtended::from_fields(false, 16383 - 1074, std::uint64_t{1} << 63));
    EXPECT_TRUE(SoftExtended(-0.75L) == -(SoftExtended(3) / SoftExtended(4)));
    EXPECT_TRUE(isinf(SoftExtended(-HUGE_VALL)) && signbit(SoftExtended(-HUGE_VALL)));
    EXPECT_TRUE(isnan(SoftExtended(std::numeric_limits<long double>::quiet_NaN())));
    if constexpr (digits > 64) {
        const long double one = 1;
        EXPECT_TRUE(SoftExtended(one + std::ldexp(one, -70)) == one_and(0));
        EXPECT_TRUE(SoftExtended(one + std::ldexp(one, -64)) == one_and(0));                          // a tie, to even
        EXPECT_TRUE(SoftExtended(one + 3 * std::ldexp(one, -64)) == one_and(4));                      // a tie, to even
        EXPECT_TRUE(SoftExtended(one + std::ldexp(one, -64) + std::ldexp(one, -100)) == one_and(2));  // past the tie
        EXPECT_TRUE(SoftExtended(-(one + std::ldexp(one, -64) + std::ldexp(one, -100))) == -one_and(2));
    }
}

// Into a narrower long double (a double) it rounds to nearest, ties to even;
// into a wider one it is exact.
TEST(SoftExtended, GivesEachLongDoubleRoundedToNearest) {
    constexpr int digits = std::numeric_limits<long double>::digits;
    const long double one = 1;
    const SoftExtended third = SoftExtended(1) / SoftExtended(3);
    if constexpr (digits >= 64) {
        EXPECT_EQ(static_cast<long double>(third), std::ldexp(static_cast<long double>(0xAAAAAAAAAAAAAAABu), -65));
        EXPECT_EQ(static_cast<long double>(one_and(2)), one + std::ldexp(one, -63));
        EXPECT_EQ(static_cast<long double>(SoftExtended::from_fields(true, 16383 - 1100, std::uint64_t{1} << 63)),
                  -std::ldexp(one, -1100));
    } else {
        EXPECT_EQ(static_cast<long double>(third), one / 3);
        EXPECT_EQ(static_cast<long double>(one_and(std::uint64_t{1} << 11)), one);         // a tie, to even
        EXPECT_EQ(static_cast<long double>(one_and(3 * (std::uint64_t{1} << 11))), one + std::ldexp(one, -51));
        EXPECT_EQ(static_cast<long double>(SoftExtended::from_fields(false, 16383 - 1075, 0xC000000000000000)),
                  std::ldexp(one, -1074));
    }
    EXPECT_EQ(static_cast<long double>(SoftExtended::from_fields(false, 0x7FFE, ~std::uint64_t{0})),
              digits >= 64 && std::numeric_limits<long double>::max_exponent > 16000 ? std::ldexp(one - std::ldexp(one, -64), 16384)
                                                                                      : HUGE_VALL);
    EXPECT_TRUE(std::isnan(static_cast<long double>(SoftExtended::from_fields(false, 0x7FFF, 0xC000000000000000))));
}

}  // namespace
