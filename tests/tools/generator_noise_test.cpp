// The generator's shared noise and random numbers. Every generated picture, cave and the
// music is made from them, so besides their ranges a few of their values are pinned: a
// change that moves one of those changes the game's resources.
#include "noise.h"
#include "random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using gen::FractalNoise;
using gen::NoiseBasis;
using gen::Octaves;
using gen::Wavelength;

// A fractal noise's parameters cannot trade places: none converts into another.
static_assert(!std::is_convertible_v<int, Octaves>);
static_assert(!std::is_convertible_v<float, Wavelength>);
static_assert(!std::is_convertible_v<Octaves, std::uint32_t>);
static_assert(!std::is_convertible_v<Wavelength, std::uint32_t>);
static_assert(!std::is_convertible_v<Octaves, Wavelength>);
static_assert(!std::is_convertible_v<Wavelength, Octaves>);

struct RangeCase {
    std::string name;
    FractalNoise noise;
    // Samples are taken on a grid this far apart, from the origin both ways.
    float spacing;
    float low;
    float high;
    // The least spread between the lowest and the highest sample: noise, not a flat field.
    float spread;
};

class FractalNoiseRange : public testing::TestWithParam<RangeCase> {};

TEST_P(FractalNoiseRange, StaysWithinItsRangeAndVaries)
{
    const RangeCase& c = GetParam();
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int j = -100; j < 100; ++j) {
        for (int i = -100; i < 100; ++i) {
            const float v = gen::fractalNoise(float(i) * c.spacing, float(j) * c.spacing, c.noise);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    EXPECT_GE(lowest, c.low);
    EXPECT_LE(highest, c.high);
    EXPECT_GE(highest - lowest, c.spread);
}

// Value noise stays in [0, 1) (strictly below 1, as its lattice values are); gradient noise
// within [-1, 1] whatever the octaves, as the caves' wall and rock amplitudes assume.
INSTANTIATE_TEST_SUITE_P(Generator, FractalNoiseRange,
    testing::Values(RangeCase{"valueOneOctave", {NoiseBasis::value, Octaves{1}, 3u}, 0.37f, 0.0f, 0.99999994f, 0.8f},
        RangeCase{"valueFiveOctaves", {NoiseBasis::value, Octaves{5}, 201u}, 0.37f, 0.0f, 0.99999994f, 0.5f},
        RangeCase{
            "gradientOneOctave", {NoiseBasis::gradient, Octaves{1}, 7u, Wavelength{5.0f}}, 1.3f, -1.0f, 1.0f, 1.2f},
        RangeCase{"gradientFourOctaves", {NoiseBasis::gradient, Octaves{4}, 0x51C0FFEEu, Wavelength{140.0f}}, 9.7f,
            -1.0f, 1.0f, 0.8f}),
    [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

// Values the generated files depend on, to the bit.
TEST(GeneratorNoise, KeepsTheValuesTheResourcesWereMadeWith)
{
    EXPECT_EQ(gen::fractalNoise(3.7f, -1.25f, {NoiseBasis::value, Octaves{4}, 201u}), 0x1.ba006cp-2f);
    EXPECT_EQ(gen::fractalNoise(517.0f, 1234.5f, {NoiseBasis::gradient, Octaves{3}, 0x51C0FFEEu, Wavelength{140.0f}}),
        0x1.0604f8p-4f);
    EXPECT_EQ(gen::gradientNoise(2.3f, 7.9f, 5u), -0x1.b1b6dap-3f);
    const gen::CellSample cell = gen::cellNoise(4.2f, -3.6f, 11u);
    EXPECT_EQ(cell.nearest, 0x1.4d5c94p-2f);
    EXPECT_EQ(cell.second, 0x1.f8e68ap-1f);
    EXPECT_EQ(cell.cell, 2011792741u);
    EXPECT_EQ(cell.pointX, 0x1.211432p+2f);
    EXPECT_EQ(cell.pointY, -0x1.c33c68p+1f);
}

TEST(GeneratorRandom, FollowsTheSplitmix64Sequence)
{
    gen::Random random(0);
    EXPECT_EQ(random.next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(random.next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(random.next(), 0x06C45D188009454Full);
}

// The artwork's and the caves' draws read the same number differently; each must stay as
// it was.
TEST(GeneratorRandom, KeepsBothWaysOfDrawing)
{
    gen::Random artwork(7);
    EXPECT_EQ(artwork.rangeFloat(-2.0f, 3.0f), -0x1.a0938p-5f);
    EXPECT_EQ(artwork.lowBitsBelow(1000), 804);
    gen::Random caves(7);
    EXPECT_EQ(caves.rangeDouble(0.25, 0.5), 0x1.63cbe1e45932p-2);
    EXPECT_EQ(caves.highBitsBelow(1000), 587);
}

TEST(GeneratorRandom, DrawsStayInTheirRanges)
{
    gen::Random random(0x5eed);
    std::vector<int> low(7, 0);
    std::vector<int> high(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const float f = random.unitFloat();
        const double d = random.unitDouble();
        ASSERT_TRUE(f >= 0.0f && f < 1.0f) << f;
        ASSERT_TRUE(d >= 0.0 && d < 1.0) << d;
        const int a = random.lowBitsBelow(7);
        const int b = random.highBitsBelow(7);
        ASSERT_TRUE(a >= 0 && a < 7) << a;
        ASSERT_TRUE(b >= 0 && b < 7) << b;
        ++low[a];
        ++high[b];
    }
    // Every value turns up about as often as the others.
    for (int v = 0; v < 7; ++v) {
        EXPECT_GT(low[v], 800) << v;
        EXPECT_GT(high[v], 800) << v;
    }
}

} // namespace
