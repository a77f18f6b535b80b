#pragma once

// Correctly rounded float sine, cosine and arc tangent from GNU MPFR: each result is worked
// out to 24 bits with MPFR's guarantee of correct rounding, in a float's exponent range, and
// subnormalised as a float is. Not safe to share between threads (MPFR's exponent range is
// per thread, and so are the variables): one per thread.
#include <mpfr.h>

#include <cstdio>
#include <string>

class Reference {
public:
    Reference() : oldMin(mpfr_get_emin()), oldMax(mpfr_get_emax())
    {
        // A float's exponents in MPFR's convention (significands in [1/2, 1)).
        mpfr_set_emin(-148);
        mpfr_set_emax(128);
        mpfr_init2(first, 24);
        mpfr_init2(second, 24);
        mpfr_init2(result, 24);
    }

    ~Reference()
    {
        mpfr_clear(first);
        mpfr_clear(second);
        mpfr_clear(result);
        mpfr_set_emin(oldMin);
        mpfr_set_emax(oldMax);
    }

    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    float sin(float x) const
    {
        mpfr_set_flt(first, x, MPFR_RNDN);
        return rounded(mpfr_sin(result, first, MPFR_RNDN));
    }

    float cos(float x) const
    {
        mpfr_set_flt(first, x, MPFR_RNDN);
        return rounded(mpfr_cos(result, first, MPFR_RNDN));
    }

    float atan2(float y, float x) const
    {
        mpfr_set_flt(first, y, MPFR_RNDN);
        mpfr_set_flt(second, x, MPFR_RNDN);
        return rounded(mpfr_atan2(result, first, second, MPFR_RNDN));
    }

private:
    float rounded(int direction) const
    {
        mpfr_subnormalize(result, direction, MPFR_RNDN);
        return mpfr_get_flt(result, MPFR_RNDN);
    }

    mpfr_exp_t oldMin;
    mpfr_exp_t oldMax;
    mutable mpfr_t first;
    mutable mpfr_t second;
    mutable mpfr_t result;
};

inline bool sameFloat(float a, float b)
{
    // NaNs of any payload are the same answer; everything else to the bit, zeros' signs too.
    if (a != a || b != b)
        return a != a && b != b;
    return __builtin_memcmp(&a, &b, sizeof a) == 0;
}

inline std::string hex(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}
