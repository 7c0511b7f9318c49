#include "nearest_extended.h"

#include <algorithm>
#include <bit>
#include <compare>
#include <cstring>
#include <vector>

namespace number_text {
namespace {

// A natural number in 32-bit limbs, least significant first, with no leading
// zero limb: just what a long division into 65 bits takes. 32-bit limbs keep
// every product within a 64-bit integer, on any processor.
class Natural {
public:
    void multiply_add(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t &limb : limbs_) {
            carry += std::uint64_t{limb} * factor;  // below 2^64: (2^32 - 1)^2 + 2^32 - 1
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void multiply_by_power_of_ten(std::int64_t k) {
        for (; k >= 9; k -= 9) multiply_add(1'000'000'000, 0);
        std::uint32_t rest = 1;
        for (; k > 0; --k) rest *= 10;
        multiply_add(rest, 0);
    }
    void shift_left(std::int64_t bits) {
        if (limbs_.empty()) return;
        if (const int part = static_cast<int>(bits % 32); part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t &limb : limbs_) {
                const std::uint32_t out = limb >> (32 - part);
                limb = limb << part | carry;
                carry = out;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
    }
    // Only where *this >= other.
    void subtract(const Natural &other) {
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::uint64_t difference =
                std::uint64_t{limbs_[i]} - (i < other.limbs_.size() ? other.limbs_[i] : 0) - borrow;
            limbs_[i] = static_cast<std::uint32_t>(difference);
            borrow = difference >> 63;
        }
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    bool is_zero() const { return limbs_.empty(); }
    std::int64_t bit_length() const {
        if (limbs_.empty()) return 0;
        return 32 * static_cast<std::int64_t>(limbs_.size()) - std::countl_zero(limbs_.back());
    }
    friend std::strong_ordering operator<=>(const Natural &a, const Natural &b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
        return std::lexicographical_compare_three_way(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(),
                                                      b.limbs_.rend());
    }

private:
    std::vector<std::uint32_t> limbs_;
};

Natural shifted_left(Natural n, std::int64_t bits) {
    n.shift_left(bits);
    return n;
}

// Digits past this many cannot move the result; only whether any of them is
// not 0 can, and only to break what would otherwise be a tie. A boundary the
// rounding goes by (a midpoint (2m + 1) * 2^e between neighbouring extended
// values, or the threshold of overflow) that lies strictly between a text cut
// after these digits and the same cut plus one in its last place would need
// more significant digits than this; the midpoint with the most,
// (2m + 1) * 2^-16446 with 2m + 1 < 2^65, has (2m + 1) * 5^16446 for its
// digits: at most 11,516 of them.
constexpr std::int64_t digits_that_matter = 11'520;

// A value of 10^4933 or more lies beyond the largest extended value (about
// 1.19e4932); one below 10^-4951 lies below half the least denormal (2^-16446,
// about 1.8e-4951) and rounds to 0. Between them the numbers stay small.
constexpr std::int64_t first_decimal_exponent_beyond = 4934;  // with |value| < 10^exponent
constexpr std::int64_t last_decimal_exponent_to_zero = -4951;

constexpr int significand_bits = 64;
constexpr int exponent_bias = 16383;
constexpr int least_normal_exponent = 1 - exponent_bias;  // 2^-16382
constexpr std::uint16_t infinity_exponent_field = 0x7FFF;

Extended from_fields(std::uint16_t exponent_field, std::uint64_t significand) {
#if MIRTAL_SOFT_EXTENDED
    return SoftExtended::from_fields(false, exponent_field, significand);
#else
    // The x87 layout significand() and exponent_field() read.
    long double x = 0;
    std::memcpy(&x, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char *>(&x) + sizeof significand, &exponent_field, sizeof exponent_field);
    return x;
#endif
}

}  // namespace

Extended nearest_extended(std::string_view whole_digits, std::string_view fraction_digits, std::int64_t power) {
    // The significant digits: the runs from their first digit that is not 0.
    const std::size_t whole_start = std::min(whole_digits.find_first_not_of('0'), whole_digits.size());
    whole_digits.remove_prefix(whole_start);
    if (whole_digits.empty())
        fraction_digits.remove_prefix(std::min(fraction_digits.find_first_not_of('0'), fraction_digits.size()));
    const auto digit_count = static_cast<std::int64_t>(whole_digits.size() + fraction_digits.size());
    if (digit_count == 0) return Extended(0);
    const std::int64_t decimal_exponent = digit_count + power;  // 10^(exponent - 1) <= value < 10^exponent
    if (decimal_exponent >= first_decimal_exponent_beyond) return extended_infinity;
    if (decimal_exponent <= last_decimal_exponent_to_zero) return Extended(0);

    // numerator / denominator: the digits that matter, scaled to the value.
    Natural numerator;
    const std::int64_t kept = std::min(digit_count, digits_that_matter);
    std::int64_t taken = 0;
    std::uint32_t group = 0, group_scale = 1;
    bool nonzero_past_kept = false;
    for (const std::string_view run : {whole_digits, fraction_digits}) {
        for (const char c : run) {
            if (taken++ >= kept) {
                nonzero_past_kept = nonzero_past_kept || c != '0';
                continue;
            }
            group = group * 10 + static_cast<std::uint32_t>(c - '0');
            group_scale *= 10;
            if (group_scale == 1'000'000'000) {
                numerator.multiply_add(group_scale, group);
                group = 0;
                group_scale = 1;
            }
        }
    }
    numerator.multiply_add(group_scale, group);
    const std::int64_t scale = power + digit_count - kept;
    Natural denominator;
    denominator.multiply_add(1, 1);
    if (scale >= 0)
        numerator.multiply_by_power_of_ten(scale);
    else
        denominator.multiply_by_power_of_ten(-scale);

    // 2^binary_exponent <= value < 2^(binary_exponent + 1)
    std::int64_t binary_exponent = numerator.bit_length() - denominator.bit_length();
    if (binary_exponent >= 0 ? numerator < shifted_left(denominator, binary_exponent)
                             : shifted_left(numerator, -binary_exponent) < denominator)
        --binary_exponent;
    // The weight of the significand's last bit: fixed at the least one below the normal range.
    const std::int64_t last_bit_weight =
        std::max<std::int64_t>(binary_exponent, least_normal_exponent) - (significand_bits - 1);

    // The significand and the bit below it, value / 2^(last_bit_weight - 1) < 2^65,
    // one quotient bit a step; whatever remains only breaks a tie.
    const std::int64_t to_half_bit = 1 - last_bit_weight;
    if (to_half_bit >= 0)
        numerator.shift_left(to_half_bit);
    else
        denominator.shift_left(-to_half_bit);
    denominator.shift_left(significand_bits);
    std::uint64_t significand = 0;
    for (int bit = 0; bit < significand_bits; ++bit) {
        const bool set = numerator >= denominator;
        if (set) numerator.subtract(denominator);
        significand = significand << 1 | (set ? 1 : 0);
        numerator.shift_left(1);
    }
    const bool half = numerator >= denominator;
    if (half) numerator.subtract(denominator);
    const bool beyond_half = !numerator.is_zero() || nonzero_past_kept;

    std::int64_t exponent = last_bit_weight + (significand_bits - 1);
    if (half && (beyond_half || (significand & 1) != 0)) {
        if (++significand == 0) {  // carried into 2^64
            significand = std::uint64_t{1} << 63;
            ++exponent;
        }
    }
    // A denormal keeps its integer bit clear, with the exponent field 0; a
    // denormal rounded up to 2^63 is the least normal value, field 1.
    const std::int64_t exponent_field = significand >> 63 ? exponent + exponent_bias : 0;
    if (exponent_field >= infinity_exponent_field) return extended_infinity;
    return from_fields(static_cast<std::uint16_t>(exponent_field), significand);
}

}  // namespace number_text
