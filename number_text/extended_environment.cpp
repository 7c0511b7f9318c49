#include "extended_environment.h"

namespace number_text {

#if defined(__i386__) || defined(__x86_64__)

namespace {

constexpr std::uint16_t exception_bits = 0x003F;

// The x87 environment as fnstenv stores it in 32-bit protected-mode form.
struct X87Environment {
    std::uint32_t control_word;
    std::uint32_t status_word;
    std::uint32_t rest[5];
};

std::uint16_t status_word() {
    std::uint16_t word;
    asm volatile("fnstsw %0" : "=m"(word));
    return word;
}

void load_control_word(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word) : "memory"); }

}  // namespace

void ExtendedEnvironment::enter() {
    callers_status_word_ = status_word();
    load_control_word(extended_control_word);
}

void ExtendedEnvironment::leave() {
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

#endif

}  // namespace number_text
