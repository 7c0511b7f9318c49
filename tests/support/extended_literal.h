#pragma once

// The tests write their expected values as long double; the computation's
// extended type takes one only when asked, so they convert it here, as the
// program would: the same value where long double is the x87's own, rounded to
// nearest from a wider one (IEEE quadruple), exactly from a double.

#include "number_text/extended.h"

inline number_text::Extended extended(long double value) { return number_text::Extended(value); }
