// The software extended type against the x87 unit itself: every operation on
// millions of operand pairs, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "number_text/soft_extended.h"
#include "soft_extended_operands.h"

#if defined(__x86_64__) || defined(__i386__)
#include "number_text/extended_environment.h"
#endif

namespace {

using number_text::SoftExtended;
using soft_extended_operands::Operation;

#if defined(__x86_64__) || defined(__i386__)

// Random pairs per operation; the special values are mixed in among them.
constexpr long pairs = 10'000'000;

class SoftExtendedAgainstX87 : public testing::TestWithParam<Operation> {};

TEST_P(SoftExtendedAgainstX87, GivesTheHardwaresBitsOnTenMillionPairs) {
    static_assert(std::numeric_limits<long double>::digits == 64, "the reference is the x87's 80-bit long double");
    const Operation operation = GetParam();
    soft_extended_operands::Generator generator(0x6d69727461'6c0000u + static_cast<unsigned>(operation));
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

INSTANTIATE_TEST_SUITE_P(EveryOperation, SoftExtendedAgainstX87, testing::ValuesIn(soft_extended_operands::operations),
                         [](const auto &case_info) { return std::string(soft_extended_operands::name(case_info.param)); });

#endif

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
    EXPECT_EQ(static_cast<double>(SoftExtended(0x1.fffffffffffff8p+1023L)), std::numeric_limits<double>::infinity());
    EXPECT_EQ(static_cast<double>(SoftExtended(0x1.fffffffffffff7p+1023L)), std::numeric_limits<double>::max());
    EXPECT_EQ(static_cast<double>(SoftExtended(0x1p-1075L)), 0.0);
    EXPECT_EQ(static_cast<double>(SoftExtended(0x1.0000000000001p-1075L)), 0x1p-1074);
    const SoftExtended largest(0x1.fffffffffffffffep+16383L);
    EXPECT_TRUE(isinf(largest * SoftExtended(2)));
    EXPECT_TRUE(isnan(largest * SoftExtended(2) - largest * SoftExtended(2)));
    EXPECT_FALSE(isnan(largest) || isinf(largest));
    EXPECT_TRUE(SoftExtended(0) == -SoftExtended(0));
}

}  // namespace
