#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace number_text {

// Runs work() with the x87 unit rounding to nearest with 64-bit significands
// and every exception masked, and gives back its result; the caller's control
// word comes back after, and so do the caller's exception flags wherever the
// caller has unmasked one (a flag our masked operations raised would otherwise
// trap at the caller's next x87 instruction). The program detects overflow
// from the values themselves (an infinity or NaN where finite operands went
// in), so no trap is ever wanted. Every conversion of a value that rounds
// belongs inside work() too: a long double to double included.
//
// Why no operation of work() runs outside, whatever the compiler inlines,
// link-time optimisation included: the control word is loaded and restored by
// volatile asm statements that clobber memory, and work() is called through a
// function pointer that first passes through an asm statement, so the compiler
// cannot tell which function it calls. It must take the call for one that may
// read and write any memory, which it keeps between those asm statements; and
// it cannot carry an operation out of a callee it cannot see. (A plain call, or
// an out-of-line environment, is not enough: a callee the compiler proves free
// of side effects may be moved or inlined past the loads, and the x87
// arithmetic itself carries no dependence on the control word the compiler knows of.)
// Ex: in_extended_environment([&] { return a * b; }) -> a * b rounded to 64 bits, to nearest
template <typename Work>
auto in_extended_environment(Work &&work) -> decltype(work());

// The environment for the span of one call; use in_extended_environment.
// Callers nearly always leave the unit as we want it: then reading the control
// word is all it costs, inline, and nothing is loaded or restored. A load, where
// needed, is the volatile, memory-clobbering asm of enter(); the call of work()
// that follows cannot move above it, nor the restoring leave() above that call.
class ExtendedEnvironment {
    template <typename Work>
    friend auto in_extended_environment(Work &&work) -> decltype(work());

#if defined(__i386__) || defined(__x86_64__)
    // Round to nearest (RC = 00), 64-bit significands (PC = 11), all six exceptions masked.
    static constexpr std::uint16_t extended_control_word = 0x037F;

    ExtendedEnvironment() {
        asm volatile("fnstcw %0" : "=m"(callers_control_word_));
        if (callers_control_word_ != extended_control_word) enter();
    }
    ~ExtendedEnvironment() {
        if (callers_control_word_ != extended_control_word) leave();
    }
    void enter();
    void leave();

    std::uint16_t callers_control_word_;
    std::uint16_t callers_status_word_ = 0;
#else
    // Without an x87 unit the computation uses the software extended type, which
    // rounds as this environment makes the x87 round and keeps no state of its own.
    ExtendedEnvironment() {}
#endif
    ExtendedEnvironment(const ExtendedEnvironment &) = delete;
    ExtendedEnvironment &operator=(const ExtendedEnvironment &) = delete;
};

template <typename Work>
auto in_extended_environment(Work &&work) -> decltype(work()) {
    using Result = decltype(work());
    using Callable = std::remove_reference_t<Work>;
    Result (*call)(Callable *) = [](Callable *callable) -> Result { return (*callable)(); };
    asm volatile("" : "+r"(call));  // from here on the compiler does not know which function this is
    const ExtendedEnvironment environment;
    return call(std::addressof(work));
}

}  // namespace number_text
