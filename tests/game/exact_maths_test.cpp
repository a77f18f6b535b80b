// The game's own sine, cosine and arc tangent against GNU MPFR, which rounds every result
// correctly: each of ours must be that same float, bit for bit, over millions of arguments
// of every size, the rope's own angles and offsets, and the arguments hardest to get right.
// Arguments reach the functions through volatile variables, so the compiler works nothing
// out ahead.
#include "exact_maths_hard_cases.h"
#include "exact_maths_reference.h"

#include "game/exact_maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Random = std::mt19937_64;

float fromBits(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Any float but a NaN, every bit pattern alike: as many huge and tiny ones as near one.
float anyFloat(Random& random)
{
    for (;;) {
        const float value = fromBits(static_cast<std::uint32_t>(random()));
        if (!std::isnan(value))
            return value;
    }
}

float uniform(Random& random, float low, float high)
{
    return std::uniform_real_distribution<float>(low, high)(random);
}

// A float of random sign and significand with its exponent between low and high.
float withExponent(Random& random, int low, int high)
{
    const int exponent = std::uniform_int_distribution<int>(low, high)(random);
    const float significand = uniform(random, 1.0f, 2.0f);
    const float value = std::ldexp(significand, exponent);
    return random() & 1 ? -value : value;
}

float sinThroughVolatile(float x)
{
    volatile float argument = x;
    return exact::sin(argument);
}

float cosThroughVolatile(float x)
{
    volatile float argument = x;
    return exact::cos(argument);
}

float atan2ThroughVolatile(float y, float x)
{
    volatile float first = y;
    volatile float second = x;
    return exact::atan2(first, second);
}

// Tallies the arguments whose result is not the reference's and names the first few.
class Tally {
public:
    explicit Tally(std::string what) : what(std::move(what)) {}

    void check(float ours, float correct, const std::string& argument)
    {
        ++tested;
        if (sameFloat(ours, correct))
            return;
        if (wrong++ < 10)
            ADD_FAILURE() << what << "(" << argument << ") is " << hex(ours) << ", the nearest float is "
                          << hex(correct);
    }

    ~Tally()
    {
        std::printf("%s: %ld of %ld correctly rounded\n", what.c_str(), tested - wrong, tested);
        EXPECT_EQ(wrong, 0) << what;
    }

private:
    std::string what;
    long tested = 0;
    long wrong = 0;
};

std::string pair(float y, float x)
{
    return hex(y) + ", " + hex(x);
}

struct AngleFamily {
    const char* name;
    std::function<float(Random&)> draw;
    long count;
};

// The angles the rope turns the ship to lie within about 4 of zero; every other size is
// there so that nothing but these functions decides a bit.
const std::vector<AngleFamily> angleFamilies = {
    {"any float", anyFloat, 600000},
    {"the swing's angles", [](Random& r) { return uniform(r, -4.0f, 4.0f); }, 600000},
    {"below one", [](Random& r) { return withExponent(r, -30, -1); }, 200000},
    {"tiny and subnormal", [](Random& r) { return withExponent(r, -149, -30); }, 50000},
    {"up to a million turns", [](Random& r) { return withExponent(r, 1, 22); }, 300000},
    {"beyond", [](Random& r) { return withExponent(r, 23, 127); }, 200000},
};

TEST(ExactMaths, SinAndCosAreTheNearestFloats)
{
    const Reference reference;
    Tally sines("sin");
    Tally cosines("cos");
    Random random(20270104);
    for (const AngleFamily& family : angleFamilies) {
        SCOPED_TRACE(family.name);
        for (long i = 0; i < family.count; ++i) {
            const float x = family.draw(random);
            sines.check(sinThroughVolatile(x), reference.sin(x), hex(x));
            cosines.check(cosThroughVolatile(x), reference.cos(x), hex(x));
        }
    }
}

struct VectorFamily {
    const char* name;
    std::function<void(Random&, float&, float&)> draw;
    long count;
};

// The rope measures the ship's offset from the hook (within the hook's range) and the
// ship's speed (near the rope's); the rest covers every size, the diagonal, where the
// steep and the shallow halves meet, and the axes.
const std::vector<VectorFamily> vectorFamilies = {
    {"any floats", [](Random& r, float& y, float& x) { y = anyFloat(r), x = anyFloat(r); }, 500000},
    {"the rope's offsets",
        [](Random& r, float& y, float& x) { y = uniform(r, -0.07f, 0.07f), x = uniform(r, -0.07f, 0.07f); }, 400000},
    {"the ship's speeds",
        [](Random& r, float& y, float& x) { y = uniform(r, -0.003f, 0.003f), x = uniform(r, -0.003f, 0.003f); },
        400000},
    {"near the diagonals",
        [](Random& r, float& y, float& x) {
            x = withExponent(r, -20, 20);
            y = x * uniform(r, 0.999f, 1.001f) * (r() & 1 ? 1.0f : -1.0f);
        },
        200000},
    {"near the axes",
        [](Random& r, float& y, float& x) {
            x = withExponent(r, -20, 20);
            y = x * withExponent(r, -60, -10);
            if (r() & 1)
                std::swap(x, y);
        },
        200000},
    {"far apart in size",
        [](Random& r, float& y, float& x) { y = withExponent(r, -149, 127), x = withExponent(r, -149, 127); }, 200000},
};

TEST(ExactMaths, Atan2IsTheNearestFloat)
{
    const Reference reference;
    Tally angles("atan2");
    Random random(45);
    for (const VectorFamily& family : vectorFamilies) {
        SCOPED_TRACE(family.name);
        for (long i = 0; i < family.count; ++i) {
            float y, x;
            family.draw(random, y, x);
            angles.check(atan2ThroughVolatile(y, x), reference.atan2(y, x), pair(y, x));
        }
    }
}

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float largest = std::numeric_limits<float>::max();
constexpr float smallest = std::numeric_limits<float>::denorm_min();

// Where a sloppy function goes wrong: the zeros' signs, the ends of the range, the angles
// where the reduction to a quarter turn begins, the floats nearest a multiple of pi/2
// (0x1.f37c8ap+95 is 2^-29 from one: the reduction must keep 60 bits beyond the float's),
// and the arguments whose results lie nearest halfway between two floats.
const std::vector<float> hardAngles = {
    0.0f,
    -0.0f,
    smallest,
    -smallest,
    std::numeric_limits<float>::min(),
    largest,
    -largest,
    0.785398126f, // below pi/4
    0.785398185f, // above pi/4
    1.57079625f,
    1.57079637f,
    3.14159274f,
    -3.14159274f,
    4.71238899f,
    6.28318548f,
    0x1.2d97c8p+3f,
    0x1.2d97c8p+2f,
    0x1.921fb6p+101f,
    0x1.f37c8ap+95f,
    0x1.47d0fep+34f,
    0x1.f9cbe2p+7f,
    0x1.32ede2p+85f,
    0x1.628d4cp+40f,
    0x1.13093p+76f,
    0x1.b08c4ap+111f,
};

TEST(ExactMaths, HardAnglesAreTheNearestFloats)
{
    const Reference reference;
    Tally sines("sin, hard angles");
    Tally cosines("cos, hard angles");
    for (const float x : hardAngles) {
        sines.check(sinThroughVolatile(x), reference.sin(x), hex(x));
        cosines.check(cosThroughVolatile(x), reference.cos(x), hex(x));
    }
    for (const float sign : {1.0f, -1.0f}) {
        for (const std::uint32_t bits : hardSineArguments) {
            const float x = sign * fromBits(bits);
            sines.check(sinThroughVolatile(x), reference.sin(x), hex(x));
        }
        for (const std::uint32_t bits : hardCosineArguments) {
            const float x = sign * fromBits(bits);
            cosines.check(cosThroughVolatile(x), reference.cos(x), hex(x));
        }
    }
    // Neighbours of every multiple of pi/4 up to a thousand turns: where the quarter turns
    // change and where the rest is nearly nothing.
    for (int multiple = 1; multiple < 8000; ++multiple) {
        float x = static_cast<float>(multiple * 0.78539816339744830962);
        for (int step = 0; step < 4; ++step, x = std::nextafter(x, 0.0f)) {
            sines.check(sinThroughVolatile(x), reference.sin(x), hex(x));
            cosines.check(cosThroughVolatile(x), reference.cos(x), hex(x));
        }
    }
}

TEST(ExactMaths, SinAndCosOfWhatIsNoAngleAreNaN)
{
    for (const float x : {infinity, -infinity, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(sinThroughVolatile(x))) << x;
        EXPECT_TRUE(std::isnan(cosThroughVolatile(x))) << x;
    }
    EXPECT_TRUE(std::signbit(sinThroughVolatile(-0.0f)));
    EXPECT_FALSE(std::signbit(sinThroughVolatile(0.0f)));
}

struct SpecialVector {
    float y;
    float x;
};

// The signed zeros and infinities: the angle they stand for, rounded, with its sign.
const std::vector<SpecialVector> specialVectors = {
    {0.0f, 0.0f},
    {-0.0f, 0.0f},
    {0.0f, -0.0f},
    {-0.0f, -0.0f},
    {0.0f, -1.0f},
    {-0.0f, -1.0f},
    {0.0f, 1.0f},
    {-0.0f, 1.0f},
    {1.0f, 0.0f},
    {1.0f, -0.0f},
    {-1.0f, 0.0f},
    {infinity, infinity},
    {infinity, -infinity},
    {-infinity, infinity},
    {-infinity, -infinity},
    {infinity, 1.0f},
    {-infinity, -1.0f},
    {1.0f, infinity},
    {-1.0f, infinity},
    {1.0f, -infinity},
    {-1.0f, -infinity},
    {smallest, largest},
    {smallest, -largest},
    {largest, smallest},
    {smallest, 2.0f}, // a hair less than halfway between zero and the smallest float
    {smallest, 1.0f},
    {smallest, smallest},
    {-smallest, smallest},
    {largest, largest},
    {largest, -largest},
    {1.0f, 1.0f},
    {1.0f, 16.0f},
    {15.0f, 16.0f},
    {31.0f, 32.0f},
    {33.0f, 32.0f},
    {0.0441941731f, 0.0441941731f},
};

TEST(ExactMaths, Atan2OfHardVectorsIsTheNearestFloat)
{
    const Reference reference;
    Tally angles("atan2, hard vectors");
    for (const auto& vector : hardAtan2Vectors) {
        for (const float sign : {1.0f, -1.0f}) {
            const float y = sign * fromBits(vector[0]);
            const float x = fromBits(vector[1]);
            angles.check(atan2ThroughVolatile(y, x), reference.atan2(y, x), pair(y, x));
        }
    }
}

TEST(ExactMaths, Atan2OfSignedZerosAndInfinitiesIsTheNearestFloat)
{
    const Reference reference;
    Tally angles("atan2, special vectors");
    for (const SpecialVector& v : specialVectors)
        angles.check(atan2ThroughVolatile(v.y, v.x), reference.atan2(v.y, v.x), pair(v.y, v.x));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(atan2ThroughVolatile(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(atan2ThroughVolatile(1.0f, nan)));
    EXPECT_TRUE(std::isnan(atan2ThroughVolatile(nan, nan)));
}

} // namespace
