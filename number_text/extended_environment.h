#pragma once

#include <cstdint>

namespace number_text {

// For its lifetime the x87 unit rounds to nearest with 64-bit significands
// and every exception is masked; the caller's control word comes back after.
// The program detects overflow from the values themselves (an infinity or
// NaN where finite operands went in), so no trap is ever wanted.
class ExtendedEnvironment {
public:
    ExtendedEnvironment();
    ~ExtendedEnvironment();
    ExtendedEnvironment(const ExtendedEnvironment &) = delete;
    ExtendedEnvironment &operator=(const ExtendedEnvironment &) = delete;

private:
    std::uint16_t callers_control_word_;
    std::uint16_t callers_status_word_ = 0;
};

}  // namespace number_text
