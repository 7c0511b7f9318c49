#pragma once

// What the fuzz targets share: a failed property aborts with its text, so
// libFuzzer keeps the input as a crasher; and the x87 control word a hostile
// caller might leave behind.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

// Runs `work` with the x87 rounding and precision control taken from `bits`
// (exceptions stay masked, so the harness itself never traps), then puts the
// unit back as the process had it.
template <typename Work>
auto under_control_bits(std::uint8_t bits, Work &&work) {
    std::uint16_t saved;
    asm volatile("fnstcw %0" : "=m"(saved));
    // Bits 8-9 precision control, 10-11 rounding control; 0x3F masks every exception.
    const auto word = static_cast<std::uint16_t>(0x003F | ((bits & 0x0Fu) << 8));
    asm volatile("fldcw %0" : : "m"(word) : "memory");
    auto result = work();
    asm volatile("fnclex\n\tfldcw %0" : : "m"(saved) : "memory");
    return result;
}

}  // namespace fuzz
