#include "render/capabilities.h"

#include "platform/message_box.h"

#include <GL/glew.h>

#include <charconv>
#include <cstring>

namespace {

const char* const compatibilityCaption = "Compatibility Error!";
const char* const versionMessage = "This program requires:\nOpenGL 2.1 and\nGLSL 1.2\n";
const char* const extensionMessage = "Your graphics card\nmust support OpenGL 2.1\nGLSL 1.2\nand occlusion queries\n";
const char* const occlusionQueryExtension = "GL_ARB_occlusion_query";

const int maxVersionChars = 32;
const float minimumVersionExclusive = 2.0f;
// Compared in double precision on purpose: 1.2 narrowed to float lies just above the double
// 1.2, so a driver reporting "1.20" passes.
const double minimumShadingVersion = 1.2;

// The leading run of digits and dots of a driver string, at most 32 characters, read as a
// decimal number the way atof would (one decimal point; the second dot of "2.1.2" ends it)
// and narrowed to float. A string that starts otherwise reads as 0. The conversion ignores
// the process locale, so a decimal comma locale cannot turn "2.1" into 2.
float leadingVersionNumber(const char* text)
{
    char digits[maxVersionChars + 1] = {};
    int length = 0;
    while (length < maxVersionChars && ((text[length] >= '0' && text[length] <= '9') || text[length] == '.')) {
        digits[length] = text[length];
        ++length;
    }
    double value = 0;
    const std::from_chars_result result = std::from_chars(digits, digits + length, value);
    if (result.ec != std::errc())
        return 0;
    return static_cast<float>(value);
}

const char* glText(GLenum name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

} // namespace

CapabilityProblem findCapabilityProblem(const char* version, const char* shadingVersion, const char* extensions)
{
    if (!version || !(leadingVersionNumber(version) > minimumVersionExclusive))
        return CapabilityProblem::version;
    if (!shadingVersion || static_cast<double>(leadingVersionNumber(shadingVersion)) < minimumShadingVersion)
        return CapabilityProblem::version;
    if (!extensions || !std::strstr(extensions, occlusionQueryExtension))
        return CapabilityProblem::occlusionQuery;
    return CapabilityProblem::none;
}

bool checkGraphicsCapabilities()
{
    switch (findCapabilityProblem(glText(GL_VERSION), glText(GL_SHADING_LANGUAGE_VERSION), glText(GL_EXTENSIONS))) {
    case CapabilityProblem::none:
        return true;
    case CapabilityProblem::version:
        showMessageBox(compatibilityCaption, versionMessage);
        return false;
    case CapabilityProblem::occlusionQuery:
        showMessageBox(compatibilityCaption, extensionMessage);
        return false;
    }
    return false;
}
