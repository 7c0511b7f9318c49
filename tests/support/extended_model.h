#pragma once

// An x87 extended unit modelled with MPFR: 64-bit significands, round to
// nearest with ties to even, the extended exponent range with gradual
// underflow. Results come back as long double, so tests can compare them
// with the hardware's bit for bit.

#include <mpfr.h>

namespace extended_model {

class Value {
public:
    Value(long double value = 0) {
        mpfr_init2(v_, 64);
        mpfr_set_ld(v_, value, MPFR_RNDN);
    }
    Value(const Value &other) : Value() { mpfr_set(v_, other.v_, MPFR_RNDN); }
    Value &operator=(const Value &other) {
        mpfr_set(v_, other.v_, MPFR_RNDN);
        return *this;
    }
    ~Value() { mpfr_clear(v_); }

    long double get() const { return mpfr_get_ld(v_, MPFR_RNDN); }

    friend Value operator+(const Value &a, const Value &b) { return apply(mpfr_add, a, b); }
    friend Value operator-(const Value &a, const Value &b) { return apply(mpfr_sub, a, b); }
    friend Value operator*(const Value &a, const Value &b) { return apply(mpfr_mul, a, b); }
    friend Value operator/(const Value &a, const Value &b) { return apply(mpfr_div, a, b); }

private:
    template <typename Operation>
    static Value apply(Operation operation, const Value &a, const Value &b) {
        // Extended: the least denormal is 2^-16445, the largest value just below 2^16384.
        const mpfr_exp_t saved_min = mpfr_get_emin(), saved_max = mpfr_get_emax();
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
        Value result;
        int inexact = operation(result.v_, a.v_, b.v_, MPFR_RNDN);
        inexact = mpfr_check_range(result.v_, inexact, MPFR_RNDN);
        mpfr_subnormalize(result.v_, inexact, MPFR_RNDN);
        mpfr_set_emin(saved_min);
        mpfr_set_emax(saved_max);
        return result;
    }

    mpfr_t v_;
};

// One year's compounding, operation by operation as the program orders it.
inline Value next_year_sum(const Value &s, const Value &rate, const Value &inflation, bool inflation_on) {
    const Value hundred(100);
    Value c = s * rate;
    c = c / hundred;
    if (!inflation_on) return c + s;
    Value a = s * inflation;
    a = a / hundred;
    const Value b = s - a;
    return b + c;
}

}  // namespace extended_model
