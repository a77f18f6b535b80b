#include "platform/system_checks.h"
#include "render/capabilities.h"
#include "render/renderer_check.h"

#include "support/message_recorder.h"

#include <GL/glew.h>
#include <SFML/Window/Context.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

// The check against the machine's real driver. Each case runs in a fresh process, because
// the driver reads its version and extension overrides once, when the first context of a
// process is made.

namespace {

const char* const versionMessage = "This program requires:\nOpenGL 2.1 and\nGLSL 1.2\n";
const char* const extensionMessage = "Your graphics card\nmust support OpenGL 2.1\nGLSL 1.2\nand occlusion queries\n";

enum CheckOutcome { passedWithoutBox = 10, failedWithExpectedBox = 11, wrongBoxes = 12, passedDespiteProblem = 13 };

struct Override {
    const char* variable;
    const char* value;
};

// Runs the check in a context made under the given driver overrides and exits with what it
// saw: the expected single box, or something else.
void checkUnderOverrides(std::initializer_list<Override> overrides, const char* expectedText)
{
    for (const Override& entry : overrides)
        setenv(entry.variable, entry.value, 1);
    const sf::Context context;
    MessageRecorder recorder;
    const bool passed = checkGraphicsCapabilities();
    if (!expectedText)
        std::_Exit(passed && recorder.messages.empty() ? passedWithoutBox : wrongBoxes);
    if (passed)
        std::_Exit(passedDespiteProblem);
    const bool expected = recorder.messages.size() == 1
        && recorder.messages[0] == RecordedMessage{"Compatibility Error!", expectedText};
    std::_Exit(expected ? failedWithExpectedBox : wrongBoxes);
}

class DriverCapabilities : public ::testing::Test {
protected:
    void SetUp() override { ::testing::FLAGS_gtest_death_test_style = "threadsafe"; }
};

TEST_F(DriverCapabilities, theSoftwareDriverPassesWithoutABox)
{
    EXPECT_EXIT(checkUnderOverrides({}, nullptr), ::testing::ExitedWithCode(passedWithoutBox), "");
}

TEST_F(DriverCapabilities, anOpenGl20DriverGetsTheVersionMessage)
{
    EXPECT_EXIT(checkUnderOverrides({{"MESA_GL_VERSION_OVERRIDE", "2.0"}}, versionMessage),
        ::testing::ExitedWithCode(failedWithExpectedBox), "");
}

// Without the extension the driver would also lower its version below 2.1, so the version
// is held at 2.1 to reach the extension test.
TEST_F(DriverCapabilities, anOpenGl21DriverWithoutOcclusionQueriesGetsTheExtensionMessage)
{
    EXPECT_EXIT(
        checkUnderOverrides({{"MESA_GL_VERSION_OVERRIDE", "2.1"},
                                {"MESA_EXTENSION_OVERRIDE", "-GL_ARB_occlusion_query -GL_ARB_occlusion_query2"}},
            extensionMessage),
        ::testing::ExitedWithCode(failedWithExpectedBox), "");
}

// What the start-up learns of the renderer before its window, from the display alone,
// is what a context there says: a display that leaves nothing but software rendering gives
// a software rasterizer, and the quick answer never contradicts the driver's.
TEST(DisplayRenderer, theAnswerBeforeAnyContextIsTheContextsOwn)
{
    std::string whyNot;
    ASSERT_TRUE(displayAvailable(whyNot)) << whyNot;
    const bool softwareOnly = displayRendersInSoftwareOnly();
    const std::optional<bool> software = displayRendererIsSoftware();
    releaseDisplayCheck();
    const sf::Context context;
    const bool contextSoftware = isSoftwareRendererName(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (softwareOnly) {
        EXPECT_TRUE(contextSoftware);
    }
    ASSERT_TRUE(software.has_value()) << "Mesa's drivers tell their renderer";
    EXPECT_EQ(*software, contextSoftware);
}

} // namespace
