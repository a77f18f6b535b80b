/*
 * Feeds version, shading language and extension strings to findCapabilityProblem and checks which
 * problem it names. No GL context is needed, because the strings come from a table instead of a
 * driver. The rows cover how a number is read from the front of a string, the limits it is held
 * against, and the order of the tests: a version problem hides a missing extension.
 */
#include "render/capabilities.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const char* const mesaExtensions
    = "GL_ARB_multisample GL_ARB_occlusion_query GL_ARB_occlusion_query2 GL_EXT_blend_minmax";
const char* const withoutQueries = "GL_ARB_multisample GL_EXT_blend_minmax";

// One set of driver strings and the verdict on it. A null pointer stands for a string the driver
// did not give, and it must lead to a problem, not a crash.
struct CapabilityCase {
    const char* name;
    const char* version;
    const char* shadingVersion;
    const char* extensions;
    CapabilityProblem expected;
};

// Leading zeros lengthen a number without changing its value. These strings must stay above the
// table, which stores their c_str() pointers: objects of one source file are initialised in order,
// and the pointers stay valid while the strings are unchanged.
const std::string zeros29(29, '0');
const std::string zeros30(30, '0');
const std::string longVersionKept = zeros29 + "2.1"; // 32 characters: read whole
// 30 zeros and "2.1" make 33 characters, so the final 1 is lost and the value read is 2, which is
// not enough.
const std::string longVersionCut = zeros30 + "2.1"; // the cut leaves "...2."
const std::string longShadingKept = zeros29 + "1.5";
const std::string longShadingCut = zeros30 + "1.5"; // the cut leaves "...1."

// The version must lie above 2 and the shading version must reach 1.2, both after rounding to
// float. 1.1999999 becomes about 1.19999993 and fails, while 1.19999999 is nearer to the float
// 1.20000005 and passes. Text after the number is ignored, but text before it leaves no number to
// read.
const CapabilityCase capabilityCases[] = {
    {"softwareDriver", "4.5 (Compatibility Profile) Mesa 22.3.6", "4.50", mesaExtensions, CapabilityProblem::none},
    {"vendorBuildWords", "4.6.0 NVIDIA 535.104.05", "4.60 NVIDIA", mesaExtensions, CapabilityProblem::none},
    {"exactlyTwoPointOneAndOnePointTwo", "2.1", "1.2", mesaExtensions, CapabilityProblem::none},
    {"secondDotEndsTheNumber", "2.1.2", "1.20", mesaExtensions, CapabilityProblem::none},
    {"threePointThree", "3.3.0", "3.30", mesaExtensions, CapabilityProblem::none},
    {"versionTwoPointZero", "2.0", "1.20", mesaExtensions, CapabilityProblem::version},
    {"versionTwoPointZeroWithBuildWords", "2.0.3 Build 8.15.10", "4.50", mesaExtensions, CapabilityProblem::version},
    // Narrowed to float, 2.00000001 is exactly 2 and so not above it.
    {"versionNarrowedToTwo", "2.00000001", "1.20", mesaExtensions, CapabilityProblem::version},
    {"versionStartingWithWords", "OpenGL ES 3.2 Mesa 22.3.6", "3.20", mesaExtensions, CapabilityProblem::version},
    {"emptyVersion", "", "1.20", mesaExtensions, CapabilityProblem::version},
    {"lonelyDot", ".", "1.20", mesaExtensions, CapabilityProblem::version},
    {"shadingOnePointOne", "2.1", "1.10", mesaExtensions, CapabilityProblem::version},
    {"shadingJustBelow", "2.1", "1.1999999", mesaExtensions, CapabilityProblem::version},
    // Rounds to the same float as 1.2, which lies above the double 1.2.
    {"shadingRoundsUpToOnePointTwo", "2.1", "1.19999999", mesaExtensions, CapabilityProblem::none},
    {"shadingStartingWithWords", "2.1", "OpenGL ES GLSL ES 3.20", mesaExtensions, CapabilityProblem::version},
    {"versionRunOf32Kept", longVersionKept.c_str(), "1.20", mesaExtensions, CapabilityProblem::none},
    {"versionRunCutAfter32", longVersionCut.c_str(), "1.20", mesaExtensions, CapabilityProblem::version},
    {"shadingRunOf32Kept", "2.1", longShadingKept.c_str(), mesaExtensions, CapabilityProblem::none},
    {"shadingRunCutAfter32", "2.1", longShadingCut.c_str(), mesaExtensions, CapabilityProblem::version},
    {"noOcclusionQueries", "2.1", "1.20", withoutQueries, CapabilityProblem::occlusionQuery},
    {"noExtensionsAtAll", "2.1", "1.20", "", CapabilityProblem::occlusionQuery},
    // A plain substring search: the start of a longer name is enough.
    {"onlyTheLongerName", "2.1", "1.20", "GL_ARB_occlusion_query2", CapabilityProblem::none},
    {"versionIsTestedFirst", "2.0", "1.10", withoutQueries, CapabilityProblem::version},
    {"missingVersionString", nullptr, "1.20", mesaExtensions, CapabilityProblem::version},
    {"missingShadingString", "2.1", nullptr, mesaExtensions, CapabilityProblem::version},
    {"missingExtensionString", "2.1", "1.20", nullptr, CapabilityProblem::occlusionQuery},
};

void PrintTo(const CapabilityCase& row, std::ostream* out)
{
    *out << row.name;
}

class CapabilityTable : public ::testing::TestWithParam<CapabilityCase> {};

TEST_P(CapabilityTable, findsTheProblemTheDriverStringsShow)
{
    const CapabilityCase& row = GetParam();
    EXPECT_EQ(findCapabilityProblem(row.version, row.shadingVersion, row.extensions), row.expected);
}

INSTANTIATE_TEST_SUITE_P(DriverStrings, CapabilityTable, ::testing::ValuesIn(capabilityCases),
    [](const ::testing::TestParamInfo<CapabilityCase>& info) { return info.param.name; });

} // namespace
