#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "number_text/extended_environment.h"
#include "number_text/read_decimal.h"

namespace {

std::uint16_t control_word() {
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}
std::uint16_t status_word() {
    std::uint16_t word;
    asm volatile("fnstsw %0" : "=m"(word));
    return word;
}
void load_control_word(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

constexpr std::uint16_t overflow_mask = 0x0008;     // OM in the control word
constexpr std::uint16_t flags_and_summary = 0x00FF;  // the six exception flags, stack fault and error summary

// A caller that has unmasked overflow, and carries a masked flag of its own
// (inexact, from 1/3), reads "1E4999": the reading overflows inside the
// environment, masked; the caller must get back its own flags and nothing
// pending, or its next x87 instruction would trap.
TEST(ExtendedEnvironment, GivesBackTheFlagsOfACallerWhoUnmaskedOverflow) {
    const std::uint16_t saved = control_word();
    asm volatile("fnclex");
    volatile long double three = 3;
    volatile long double third = 1 / three;  // raises inexact, which the caller leaves masked
    (void)third;
    const std::uint16_t callers_flags = status_word() & flags_and_summary;
    ASSERT_EQ(callers_flags, 0x0020);  // PE alone

    load_control_word(static_cast<std::uint16_t>(saved & ~overflow_mask));
    const number_text::DecimalReading reading = number_text::read_decimal("1E4999", number_text::DecimalSeparator(','));
    const std::uint16_t flags_after = status_word() & flags_and_summary;
    const std::uint16_t control_after = control_word();
    if (flags_after != callers_flags) asm volatile("fnclex");  // fail below rather than trap here
    asm volatile("fwait");                                     // the caller's next x87 instruction
    load_control_word(saved);
    asm volatile("fnclex");

    EXPECT_EQ(reading.status, number_text::DecimalReading::Status::overflow);
    EXPECT_EQ(flags_after, callers_flags);
    EXPECT_EQ(control_after, saved & ~overflow_mask);
}

// Whatever the caller's rounding and precision, the work inside rounds to
// nearest with 64-bit significands: 1/3 is 0xA.AAAAAAAAAAAAAABp-5 there
// (0x1.5555555555555556p-2), and the caller's control word comes back.
TEST(ExtendedEnvironment, RoundsTheWorkToNearestWith64BitsWhateverTheCaller) {
    const std::uint16_t saved = control_word();
    const auto double_precision_upward = static_cast<std::uint16_t>((saved & ~0x0F00) | 0x0200 | 0x0800);
    volatile long double three = 3;
    load_control_word(double_precision_upward);
    const long double third = number_text::in_extended_environment([&] { return 1 / three; });
    const std::uint16_t control_after = control_word();
    load_control_word(saved);

    EXPECT_EQ(third, 0x1.5555555555555556p-2L);
    EXPECT_EQ(control_after, double_precision_upward);
}

// A reading whose value the integers carry alone (no step rounds) takes no
// environment; under a caller's double precision rounding upward it must still
// be exact, and so must the readings that round, the same bits as under ours.
TEST(ExtendedEnvironment, ReadingsDoNotDependOnTheCallersPrecisionOrRounding) {
    const std::vector<std::string> texts{
        "9223372036854775807",   // 2^63 - 1: 63 significant bits, the largest the integers take alone
        "-9223372036854775807",  // negated exactly
        "9223372036854775808",   // 2^63: through the environment
        "18446744073709551615",  // 2^64 - 1: the largest without a rounding step
        "18446744073709551616",  // the first that rounds as it accumulates
        "123456789012345678901234567890",
        "922337203685477E4",     // an integer times an exact power of ten
        "1e18",
        "0,1",
        "-0",
    };
    const number_text::DecimalSeparator comma(',');
    std::vector<long double> ours;
    for (const std::string &text : texts)
        ours.push_back(static_cast<long double>(number_text::read_decimal(text, comma).value));

    const std::uint16_t saved = control_word();
    const auto double_precision_upward = static_cast<std::uint16_t>((saved & ~0x0F00) | 0x0200 | 0x0800);
    std::vector<long double> callers(texts.size());
    load_control_word(double_precision_upward);
    for (std::size_t i = 0; i < texts.size(); ++i)
        callers[i] = static_cast<long double>(number_text::read_decimal(texts[i], comma).value);
    const std::uint16_t control_after = control_word();
    load_control_word(saved);

    EXPECT_EQ(control_after, double_precision_upward);
    EXPECT_EQ(ours[0], 0x7FFFFFFFFFFFFFFFp0L);
    EXPECT_EQ(ours[3], 0xFFFFFFFFFFFFFFFFp0L);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(std::memcmp(&ours[i], &callers[i], 10), 0) << texts[i];
}

}  // namespace
