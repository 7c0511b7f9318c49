#include "extended_environment.h"

namespace number_text {

#if defined(__i386__) || defined(__x86_64__)

namespace {

// Round to nearest (RC = 00), 64-bit significands (PC = 11), all six exceptions masked.
constexpr std::uint16_t extended_control_word = 0x037F;
constexpr std::uint16_t exception_bits = 0x003F;

// The x87 environment as fnstenv stores it in 32-bit protected-mode form.
struct X87Environment {
    std::uint32_t control_word;
    std::uint32_t status_word;
    std::uint32_t rest[5];
};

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

void load_control_word(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word) : "memory"); }

}  // namespace

// Callers nearly always leave the unit as we want it; then nothing is loaded
// or restored, which keeps a conversion cheap.
ExtendedEnvironment::ExtendedEnvironment() : callers_control_word_(control_word()) {
    if (callers_control_word_ == extended_control_word) return;
    callers_status_word_ = status_word();
    load_control_word(extended_control_word);
}

ExtendedEnvironment::~ExtendedEnvironment() {
    if (callers_control_word_ == extended_control_word) return;
    // Flags our masked operations raised would trap at the caller's next x87
    // instruction where the caller has unmasked them; give back its own flags then.
    const std::uint16_t raised = status_word() & ~callers_status_word_ & exception_bits;
    const std::uint16_t unmasked_by_caller = ~callers_control_word_ & exception_bits;
    if (raised & unmasked_by_caller) {
        X87Environment environment;
        asm volatile("fnstenv %0" : "=m"(environment));
        environment.status_word = (environment.status_word & ~0xFFu) | (callers_status_word_ & 0xFFu);
        asm volatile("fldenv %0" : : "m"(environment) : "memory");
    }
    load_control_word(callers_control_word_);
}

#else

// Without an x87 unit the computation uses the software extended type, which
// rounds as this environment makes the x87 round and keeps no state of its own.
ExtendedEnvironment::ExtendedEnvironment() : callers_control_word_(0) {}
ExtendedEnvironment::~ExtendedEnvironment() = default;

#endif

}  // namespace number_text
