#pragma once
// Operand pairs for comparing the software extended type with the x87 unit,
// shared by the test suite and the fuzz target: random bit patterns weighted
// towards the places where rounding goes wrong (near exponents, trailing zeros
// that make halfway cases, denormals, the ends of the range) and the special
// values themselves. Comparisons with the hardware need an x87 long double and
// run inside number_text::in_extended_environment.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "number_text/soft_extended.h"

namespace soft_extended_operands {

using number_text::SoftExtended;

enum class Operation { add, subtract, multiply, divide, compare, to_double };
inline constexpr std::array operations{Operation::add,    Operation::subtract, Operation::multiply,
                                       Operation::divide, Operation::compare,  Operation::to_double};

inline std::string_view name(Operation operation) {
    constexpr std::array<std::string_view, 6> names{"add", "subtract", "multiply", "divide", "compare", "to_double"};
    return names[static_cast<std::size_t>(operation)];
}

inline SoftExtended from_bits(std::uint16_t sign_exponent, std::uint64_t significand) {
    return SoftExtended::from_fields(sign_exponent >> 15, static_cast<std::uint16_t>(sign_exponent & 0x7FFF), significand);
}

// splitmix64: fast, and the same sequence everywhere from a fixed seed.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    std::pair<SoftExtended, SoftExtended> pair() {
        const SoftExtended a = value(static_cast<std::uint16_t>(next() % 0x7FFF));
        const std::uint64_t choice = next();
        // b's exponent near a's for cancellation and ties, else anywhere.
        const int near = static_cast<int>(a.exponent_field()) + static_cast<int>(choice % 140) - 70;
        const std::uint16_t field =
            choice & 0x100 ? static_cast<std::uint16_t>(near < 0 ? 0 : near > 0x7FFE ? 0x7FFE : near)
                           : static_cast<std::uint16_t>(next() % 0x7FFF);
        SoftExtended b = value(field);
        if ((choice & 0xF000) == 0) b = a;                                            // equal operands
        if ((choice & 0xF0000) == 0) b = -a;                                          // opposite operands
        return {a, b};
    }

private:
    SoftExtended value(std::uint16_t field) {
        const std::uint64_t r = next();
        const bool negative = r & 1;
        switch ((r >> 1) % 16) {
        case 0: return special(r >> 8, negative);
        case 1: field = 0; break;                                                     // denormal
        case 2: field = static_cast<std::uint16_t>(1 + (r >> 8) % 70); break;         // smallest normals
        case 3: field = static_cast<std::uint16_t>(0x7FFE - (r >> 8) % 70); break;    // largest finite
        case 4: field = static_cast<std::uint16_t>(16383 + 1023 + 64 - (r >> 8) % 140); break;  // double overflow
        case 5: field = static_cast<std::uint16_t>(16383 - 1022 - (r >> 8) % 140); break;       // double denormals
        default: break;
        }
        std::uint64_t significand = next();
        const std::uint64_t shape = next();
        if (shape & 1) significand &= ~std::uint64_t{0} << (shape >> 1) % 64;  // trailing zeros: ties
        if (shape & 2) significand |= ~std::uint64_t{0} >> (shape >> 8) % 64;  // trailing ones
        if (field != 0) significand |= std::uint64_t{1} << 63;
        else significand &= ~(std::uint64_t{1} << 63);
        return SoftExtended::from_fields(negative, field, significand);
    }

    static SoftExtended special(std::uint64_t r, bool negative) {
        constexpr std::uint64_t top = std::uint64_t{1} << 63;
        const std::array<SoftExtended, 12> values{
            SoftExtended::from_fields(negative, 0, 0),                    // zero
            SoftExtended::from_fields(negative, 0, 1),                    // least denormal
            SoftExtended::from_fields(negative, 0, top - 1),              // largest denormal
            SoftExtended::from_fields(negative, 1, top),                  // least normal
            SoftExtended::from_fields(negative, 0x7FFE, ~std::uint64_t{0}),  // largest finite
            SoftExtended::from_fields(negative, 0x7FFF, top),             // infinity
            SoftExtended::from_fields(negative, 0x7FFF, top | top >> 1),  // quiet NaN
            SoftExtended::from_fields(negative, 0x7FFF, top | (r >> 20) | top >> 1),  // quiet NaN, payload
            SoftExtended::from_fields(negative, 0x7FFF, top | ((r >> 20) & ~(top >> 1)) | 1),  // signalling NaN
            SoftExtended::from_fields(negative, 16383, top),              // one
            SoftExtended::from_fields(negative, 16383 + 63, ~std::uint64_t{0}),  // 2^64 - 1
            SoftExtended::from_fields(negative, 16383 + 6, 0xC8ull << 56),  // 100
        };
        return values[static_cast<std::size_t>(r % values.size())];
    }

    std::uint64_t state_;
};

// An operation's result as bits: a value's sign-and-exponent word and
// significand, a comparison's six answers, a double's bits.
struct ResultBits {
    std::uint16_t high = 0;
    std::uint64_t low = 0;
    bool operator==(const ResultBits &) const = default;
};

inline std::uint64_t comparisons(bool equal, bool less, bool less_equal, bool greater, bool greater_equal, bool unequal) {
    return static_cast<std::uint64_t>(equal | less << 1 | less_equal << 2 | greater << 3 | greater_equal << 4 |
                                      unequal << 5);
}

inline ResultBits software_result(Operation operation, SoftExtended a, SoftExtended b) {
    const auto value = [](SoftExtended x) {
        return ResultBits{static_cast<std::uint16_t>(x.negative() << 15 | x.exponent_field()), x.significand()};
    };
    switch (operation) {
    case Operation::add: return value(a + b);
    case Operation::subtract: return value(a - b);
    case Operation::multiply: return value(a * b);
    case Operation::divide: return value(a / b);
    case Operation::compare: return {0, comparisons(a == b, a < b, a <= b, a > b, a >= b, a != b)};
    case Operation::to_double: return {0, std::bit_cast<std::uint64_t>(static_cast<double>(a))};
    }
    return {};
}

inline std::string describe(SoftExtended x) {
    std::ostringstream out;
    out << std::hex << (x.negative() ? "-" : "+") << x.exponent_field() << ':' << x.significand();
    return out.str();
}

// The results of `count` pairs from the generator, folded into one number
// (FNV-1a over 64-bit words): the same on every processor that computes them right.
inline std::uint64_t digest(Operation operation, std::uint64_t seed, long count,
                            ResultBits (*result)(Operation, SoftExtended, SoftExtended)) {
    Generator generator(seed);
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (long i = 0; i < count; ++i) {
        const auto [a, b] = generator.pair();
        const ResultBits bits = result(operation, a, b);
        for (const std::uint64_t word : {std::uint64_t{bits.high}, bits.low}) hash = (hash ^ word) * 0x100000001B3u;
    }
    return hash;
}

#if defined(__x86_64__) || defined(__i386__)
inline long double hardware(SoftExtended x) {
    long double h = 0;
    const std::uint64_t significand = x.significand();
    const std::uint16_t sign_exponent = static_cast<std::uint16_t>(x.negative() << 15 | x.exponent_field());
    std::memcpy(&h, &significand, 8);
    std::memcpy(reinterpret_cast<char *>(&h) + 8, &sign_exponent, 2);
    return h;
}

// The x87's result; must run inside number_text::in_extended_environment.
// [[gnu::noinline]] and the volatile keep the compiler from folding it.
[[gnu::noinline]] inline ResultBits hardware_result(Operation operation, SoftExtended a, SoftExtended b) {
    volatile long double ha = hardware(a);
    volatile long double hb = hardware(b);
    const auto value = [](long double h) {
        ResultBits bits;
        std::memcpy(&bits.low, &h, 8);
        std::memcpy(&bits.high, reinterpret_cast<const char *>(&h) + 8, 2);
        return bits;
    };
    const long double x = ha;
    const long double y = hb;
    switch (operation) {
    case Operation::add: return value(x + y);
    case Operation::subtract: return value(x - y);
    case Operation::multiply: return value(x * y);
    case Operation::divide: return value(x / y);
    case Operation::compare: return {0, comparisons(x == y, x < y, x <= y, x > y, x >= y, x != y)};
    case Operation::to_double: return {0, std::bit_cast<std::uint64_t>(static_cast<double>(x))};
    }
    return {};
}

// The two results' bits, when the software type and the x87 differ on one operation.
inline std::optional<std::string> compare_with_hardware(Operation operation, SoftExtended a, SoftExtended b) {
    const ResultBits want = hardware_result(operation, a, b);
    const ResultBits got = software_result(operation, a, b);
    if (want == got) return std::nullopt;
    std::ostringstream out;
    out << name(operation) << '(' << describe(a) << ", " << describe(b) << "): x87 " << std::hex << want.high << ':'
        << want.low << ", software " << got.high << ':' << got.low;
    return out.str();
}
#endif

}  // namespace soft_extended_operands
