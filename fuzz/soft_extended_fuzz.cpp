// The software extended type against the x87 unit on fuzzed bit patterns:
// every operation, bit for bit, the encodings the hardware refuses included.
//
// Input: one byte choosing the operation, then two 10-byte values as they lie
// in memory (missing bytes are 0).

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz_check.h"
#include "number_text/extended_environment.h"
#include "soft_extended_operands.h"

namespace {

using soft_extended_operands::from_bits;

number_text::SoftExtended value_at(const std::uint8_t *bytes) {
    std::uint64_t significand;
    std::uint16_t sign_exponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&sign_exponent, bytes + 8, 2);
    return from_bits(sign_exponent, significand);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::uint8_t input[21] = {};
    std::memcpy(input, data, size < sizeof input ? size : sizeof input);
    const auto &operations = soft_extended_operands::operations;
    const auto operation = operations[input[0] % operations.size()];
    const auto difference = number_text::in_extended_environment(
        [&] { return soft_extended_operands::compare_with_hardware(operation, value_at(input + 1), value_at(input + 11)); });
    if (difference) std::fprintf(stderr, "%s\n", difference->c_str());
    FUZZ_CHECK(!difference);
    return 0;
}
