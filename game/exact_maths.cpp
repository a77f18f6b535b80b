#include "game/exact_maths.h"

#include <cstdint>
#include <cstring>

// Each function first works out a double result whose error is known to be far below a
// float's half step; when the interval it may lie in rounds to one float, that float is the
// answer. Otherwise (one call in several million) the value is worked out again in
// double-double arithmetic, about 100 bits, and rounded once. Everything here is plain IEEE
// double arithmetic in round-to-nearest, which every x86-64 system does alike; the build
// keeps the compiler from fusing multiplies into additions.
//
// The constants are double-double values (a leading double and the rest) of pi, 2/pi's bits,
// the inverse factorials and the arc tangents of k/16, computed with GNU MPFR at 800 bits.
namespace {

using std::uint32_t;
using std::uint64_t;
using Unsigned128 = unsigned __int128;

// hi + lo, with |lo| at most half a unit in hi's last place.
struct Wide {
    double hi;
    double lo;
};

Wide twoSum(double a, double b)
{
    const double sum = a + b;
    const double bPart = sum - a;
    return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// Needs |a| >= |b| (or a zero).
Wide quickTwoSum(double a, double b)
{
    const double sum = a + b;
    return {sum, b - (sum - a)};
}

// Dekker's split of a into two halves of 26 bits each, so that their products are exact.
void split(double a, double& high, double& low)
{
    const double scaled = 134217729.0 * a; // 2^27 + 1
    high = scaled - (scaled - a);
    low = a - high;
}

Wide twoProduct(double a, double b)
{
    const double product = a * b;
    double aHigh, aLow, bHigh, bLow;
    split(a, aHigh, aLow);
    split(b, bHigh, bLow);
    return {product, ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
}

Wide operator-(Wide a)
{
    return {-a.hi, -a.lo};
}

Wide operator+(Wide a, Wide b)
{
    Wide sum = twoSum(a.hi, b.hi);
    const Wide rest = twoSum(a.lo, b.lo);
    sum.lo += rest.hi;
    sum = quickTwoSum(sum.hi, sum.lo);
    sum.lo += rest.lo;
    return quickTwoSum(sum.hi, sum.lo);
}

Wide operator-(Wide a, Wide b)
{
    return a + -b;
}

Wide operator*(Wide a, Wide b)
{
    Wide product = twoProduct(a.hi, b.hi);
    product.lo += a.hi * b.lo + a.lo * b.hi;
    return quickTwoSum(product.hi, product.lo);
}

Wide operator*(Wide a, double b)
{
    Wide product = twoProduct(a.hi, b);
    product.lo += a.lo * b;
    return quickTwoSum(product.hi, product.lo);
}

Wide operator/(Wide a, Wide b)
{
    const double first = a.hi / b.hi;
    Wide rest = a - b * first;
    const double second = rest.hi / b.hi;
    rest = rest - b * second;
    const double third = rest.hi / b.hi;
    return quickTwoSum(first, second) + Wide{third, 0};
}

double magnitude(double a)
{
    return a < 0 ? -a : a;
}

// 2^exponent, for exponents of normal doubles.
double powerOfTwo(int exponent)
{
    const uint64_t bits = static_cast<uint64_t>(exponent + 1023) << 52;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float floatFromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t bitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The float nearest hi + lo. Converting hi alone is right unless hi lies exactly halfway
// between two floats: then lo says which side the value is on.
float nearestFloat(Wide value)
{
    const float rounded = static_cast<float>(value.hi);
    if (static_cast<double>(rounded) == value.hi || value.lo == 0)
        return rounded;
    const bool negative = value.hi < 0;
    const double hi = magnitude(value.hi);
    const double lo = negative ? -value.lo : value.lo;
    const float near = negative ? -rounded : rounded;
    // The float on hi's other side, one step from near.
    const float far = floatFromBits(static_cast<double>(near) < hi ? bitsOf(near) + 1 : bitsOf(near) - 1);
    const double halfway = (static_cast<double>(near) + static_cast<double>(far)) * 0.5;
    float result = near;
    if (hi == halfway && (lo > 0) == (static_cast<double>(far) > hi))
        result = far;
    return negative ? -result : result;
}

// A double result known to within relativeError: the float it rounds to when the whole
// interval rounds to the same one.
bool roundsSurely(double value, double relativeError, float& result)
{
    const double margin = magnitude(value) * relativeError;
    const float below = static_cast<float>(value - margin);
    const float above = static_cast<float>(value + margin);
    if (bitsOf(below) != bitsOf(above))
        return false;
    result = below;
    return true;
}

// Far more than the first path's error (a few units in a double's last place); the second
// path's, about 2^-95 of the result, is far below any float's rounding boundary distance.
constexpr double quickError = 0x1p-46;

constexpr Wide halfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr Wide pi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr Wide quarterPi = {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55};
constexpr Wide threeQuarterPi = {0x1.2d97c7f3321d2p+1, 0x1.a79394c9e8a0ap-54};

// 1/n! for n = 0 to 27.
constexpr Wide inverseFactorial[] = {
    {0x1p+0, 0x0p+0},
    {0x1p+0, 0x0p+0},
    {0x1p-1, 0x0p+0},
    {0x1.5555555555555p-3, 0x1.5555555555555p-57},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6cp-73},
    {0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76},
    {0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {0x1.93974a8c07c9dp-37, 0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-41, 0x1.1d8656b0ee8cbp-97},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {0x1.6827863b97d97p-53, 0x1.eec01221a8b0bp-107},
    {0x1.2f49b46814157p-57, 0x1.2650f61dbdcb4p-112},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {0x1.0ce396db7f853p-70, -0x1.aebcdbd20331cp-124},
    {0x1.761b41316381ap-75, -0x1.3423c7d91404fp-130},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {0x1.88e85fc6a4e5ap-89, -0x1.71c37ebd16540p-143},
    {0x1.d1ab1c2dccea3p-94, 0x1.054d0c78aea14p-149},
};

// atan(k/16) for k = 0 to 16.
constexpr Wide atanOfSixteenths[] = {
    {0x0p+0, 0x0p+0},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.0657e94db30dp-1, -0x1.d5b495f6349e6p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// 1/(2n+1) for n = 0 to 11.
constexpr Wide inverseOdd[] = {
    {0x1p+0, 0x0p+0},
    {0x1.5555555555555p-2, 0x1.5555555555555p-56},
    {0x1.999999999999ap-3, -0x1.999999999999ap-57},
    {0x1.2492492492492p-3, 0x1.2492492492492p-57},
    {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58},
    {0x1.745d1745d1746p-4, -0x1.745d1745d1746p-59},
    {0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58},
    {0x1.1111111111111p-4, 0x1.1111111111111p-60},
    {0x1.e1e1e1e1e1e1ep-5, 0x1.e1e1e1e1e1e1ep-61},
    {0x1.af286bca1af28p-5, 0x1.af286bca1af28p-59},
    {0x1.8618618618618p-5, 0x1.8618618618618p-59},
    {0x1.642c8590b2164p-5, 0x1.642c8590b2164p-60},
};

// The bits of 2/pi after the binary point, behind a word of zeros so that a window may
// start before the point.
constexpr uint64_t twoOverPiBits[] = {
    0,
    0xa2f9836e4e441529ull,
    0xfc2757d1f534ddc0ull,
    0xdb6295993c439041ull,
    0xfe5163abdebbc561ull,
    0xb7246e3a424dd2e0ull,
    0x06492eea09d1921cull,
    0xfe1deb1cb129a73eull,
};

// 64 bits of the table from bit `first` on (bit 0 is the top bit of the zero word).
uint64_t twoOverPiWindow(int first)
{
    const int word = first / 64;
    const int shift = first % 64;
    if (shift == 0)
        return twoOverPiBits[word];
    return (twoOverPiBits[word] << shift) | (twoOverPiBits[word + 1] >> (64 - shift));
}

int leadingZeros(Unsigned128 value)
{
    const auto high = static_cast<uint64_t>(value >> 64);
    if (high != 0)
        return __builtin_clzll(high);
    return 64 + __builtin_clzll(static_cast<uint64_t>(value));
}

// value * 2^exponent, for a non-zero value, to about 105 bits.
Wide wideFrom(Unsigned128 value, int exponent)
{
    const int zeros = leadingZeros(value);
    value <<= zeros;
    const auto top = static_cast<uint64_t>(value >> 75);
    const auto next = static_cast<uint64_t>(value >> 22) & ((uint64_t{1} << 53) - 1);
    const int scale = exponent - zeros;
    return quickTwoSum(
        static_cast<double>(top) * powerOfTwo(scale + 75), static_cast<double>(next) * powerOfTwo(scale + 22));
}

// An angle as a number of quarter turns (modulo 4) and what is left, in [-pi/4, pi/4].
struct Reduced {
    int quarterTurns;
    Wide rest;
};

// For a finite positive angle above pi/4. The float is m * 2^e with a 24-bit integer m, so
// angle * 2/pi is m times 2/pi's bits shifted by e: bits of 2/pi far above the float's
// place only add whole turns and bits far below it cannot matter, so a window of 192 of
// them gives the turns' fraction to about 2^-126 of a quarter turn, exactly enough for the
// angles closest to a multiple of pi/2.
Reduced reduce(float angle)
{
    const uint32_t bits = bitsOf(angle);
    const uint64_t mantissa = (bits & 0x7fffffu) | 0x800000u;
    const int exponent = static_cast<int>(bits >> 23) - 150; // angle = mantissa * 2^exponent
    // angle * 2/pi = 4 * mantissa * 2^(exponent - 2) * 2/pi, and four quarter turns are
    // a whole turn, so only the fraction of mantissa * (2^(exponent - 2) * 2/pi) counts.
    const int first = exponent - 2 + 64;
    const uint64_t high = twoOverPiWindow(first);
    const uint64_t middle = twoOverPiWindow(first + 64);
    const uint64_t low = twoOverPiWindow(first + 128);
    const Unsigned128 fraction = (static_cast<Unsigned128>(mantissa * high) << 64)
        + static_cast<Unsigned128>(mantissa) * middle + ((static_cast<Unsigned128>(mantissa) * low) >> 64);
    // The fraction's top two bits are the quarter turns, the rest is what is left of one
    // in units of 2^-126; past half a quarter the angle is nearer the next one.
    int quarterTurns = static_cast<int>(fraction >> 126);
    Unsigned128 rest = fraction & ((Unsigned128{1} << 126) - 1);
    bool below = false;
    if (rest >> 125) {
        ++quarterTurns;
        rest = (Unsigned128{1} << 126) - rest;
        below = true;
    }
    Wide radians = wideFrom(rest, -126) * halfPi;
    if (below)
        radians = -radians;
    return {quarterTurns & 3, radians};
}

Reduced reduceAny(float angle)
{
    if (static_cast<double>(angle) <= quarterPi.hi)
        return {0, {static_cast<double>(angle), 0}};
    return reduce(angle);
}

// sin and cos of r in [-pi/4, pi/4] (given as hi + lo) by their Taylor series, to below
// 2^-70 of the result in doubles and below 2^-100 in double-doubles:
// sin r = r (1 - r^2 (1/3! - r^2 (1/5! - ...))), cos r = 1 - r^2 (1/2! - r^2 (1/4! - ...)).
double quickSin(Wide r)
{
    const double square = r.hi * r.hi;
    double sum = inverseFactorial[19].hi;
    for (int n = 17; n >= 3; n -= 2)
        sum = inverseFactorial[n].hi - square * sum;
    return r.hi + (r.lo - r.hi * square * sum);
}

// cos(hi + lo) is cos(hi) - lo sin(hi), and sin(hi) is hi to far more than lo's bits.
double quickCos(Wide r)
{
    const double square = r.hi * r.hi;
    double sum = inverseFactorial[20].hi;
    for (int n = 18; n >= 2; n -= 2)
        sum = inverseFactorial[n].hi - square * sum;
    return 1 - (square * sum + r.hi * r.lo);
}

Wide wideSin(Wide r)
{
    const Wide square = r * r;
    Wide sum = inverseFactorial[27];
    for (int n = 25; n >= 1; n -= 2)
        sum = inverseFactorial[n] - square * sum;
    return r * sum;
}

Wide wideCos(Wide r)
{
    const Wide square = r * r;
    Wide sum = inverseFactorial[26];
    for (int n = 24; n >= 0; n -= 2)
        sum = inverseFactorial[n] - square * sum;
    return sum;
}

// quarter turns 0 to 3 of sin: sin, cos, -sin, -cos (cos is sin a quarter turn on).
float sinOfReduced(const Reduced& reduced)
{
    const bool useCos = reduced.quarterTurns % 2 != 0;
    const bool negate = reduced.quarterTurns >= 2;
    const double quick = useCos ? quickCos(reduced.rest) : quickSin(reduced.rest);
    float result;
    if (!roundsSurely(quick, quickError, result))
        result = nearestFloat(useCos ? wideCos(reduced.rest) : wideSin(reduced.rest));
    return negate ? -result : result;
}

bool isFinite(float value)
{
    return (bitsOf(value) & 0x7f800000u) != 0x7f800000u;
}

// atan(u) = u (1 - u^2 (1/3 - u^2 (1/5 - ...))) for |u| <= 1/32 (a hair more for the
// rounding of the quotient that chose it).
double quickAtan(double u)
{
    const double square = u * u;
    double sum = inverseOdd[6].hi;
    for (int n = 5; n >= 1; --n)
        sum = inverseOdd[n].hi - square * sum;
    return u - u * square * sum;
}

Wide wideAtan(Wide u)
{
    const Wide square = u * u;
    Wide sum = inverseOdd[11];
    for (int n = 10; n >= 0; --n)
        sum = inverseOdd[n] - square * sum;
    return u * sum;
}

// The angle of (x, y) for finite positive x and y, or of (-x, y) when behind.
float positiveAngle(double y, double x, bool behind)
{
    // With the smaller over the larger, t = small/large in (0, 1] and the angle is atan(t),
    // or pi/2 less it. atan(t) = atan(c) + atan(u), u = (t - c) / (1 + t c), for the
    // sixteenth c nearest t, so that |u| <= 1/32.
    const bool steep = y > x;
    const double small = steep ? x : y;
    const double large = steep ? y : x;
    const int k = static_cast<int>(small / large * 16 + 0.5);
    const double c = k / 16.0;
    // c * small and c * large are exact (a float times five bits), and small - c * large is
    // exact too, for the two are within a factor of two of each other when k > 0.
    const double numerator = small - c * large;
    const Wide denominator = twoSum(large, c * small);

    double quick = atanOfSixteenths[k].hi + (quickAtan(numerator / denominator.hi) + atanOfSixteenths[k].lo);
    if (steep)
        quick = (halfPi.hi - quick) + halfPi.lo;
    if (behind)
        quick = (pi.hi - quick) + pi.lo;
    float result;
    if (roundsSurely(quick, quickError, result))
        return result;

    Wide angle = atanOfSixteenths[k] + wideAtan(Wide{numerator, 0} / denominator);
    if (steep)
        angle = halfPi - angle;
    if (behind)
        angle = pi - angle;
    return nearestFloat(angle);
}

} // namespace

namespace exact {

float sin(float radians)
{
    if (!isFinite(radians))
        return radians - radians;
    // The sign bit, so that the sine of -0 is -0.
    const bool negative = (bitsOf(radians) >> 31) != 0;
    const float result = sinOfReduced(reduceAny(negative ? -radians : radians));
    return negative ? -result : result;
}

float cos(float radians)
{
    if (!isFinite(radians))
        return radians - radians;
    Reduced reduced = reduceAny(radians < 0 ? -radians : radians);
    reduced.quarterTurns = (reduced.quarterTurns + 1) & 3;
    return sinOfReduced(reduced);
}

float atan2(float y, float x)
{
    if (y != y || x != x)
        return y + x;
    const bool below = (bitsOf(y) >> 31) != 0;
    const bool behind = (bitsOf(x) >> 31) != 0;
    const double across = magnitude(x);
    const double up = magnitude(y);
    float angle;
    if (up == 0)
        angle = behind ? nearestFloat(pi) : 0.0f;
    else if (!isFinite(x))
        angle = !isFinite(y) ? nearestFloat(behind ? threeQuarterPi : quarterPi) : (behind ? nearestFloat(pi) : 0.0f);
    else if (!isFinite(y) || across == 0)
        angle = nearestFloat(halfPi);
    else
        angle = positiveAngle(up, across, behind);
    return below ? -angle : angle;
}

} // namespace exact
