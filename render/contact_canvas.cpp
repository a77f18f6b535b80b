/*
 * Manages an offscreen framebuffer with one colour buffer and one combined depth and stencil
 * buffer. create picks the core or the extension entry points, builds the target and checks it;
 * begin and end then use the same set of entry points for drawing. GLEW must be initialised and
 * the context current before any of this. The saved viewport is a single slot, so begin and end
 * must come in pairs and cannot be nested.
 */
#include "render/contact_canvas.h"

#include <GL/glew.h>

namespace {

// The entry points of framebuffer objects: the core ones where the driver has them, the
// older extension's otherwise. Their enums have the same values.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
};

bool coreFramebuffers()
{
    return (GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object) && glGenFramebuffers && glBindFramebuffer;
}

// The packed depth and stencil format is an extension of its own here, so it is asked for
// separately.
bool extensionFramebuffers()
{
    return GLEW_EXT_framebuffer_object && GLEW_EXT_packed_depth_stencil && glGenFramebuffersEXT && glBindFramebufferEXT;
}

// The table is filled afresh at each call because GLEW sets these pointers only when it is
// initialised.
FramebufferCalls calls(bool extension)
{
    if (extension)
        return {glGenFramebuffersEXT, glBindFramebufferEXT, glGenRenderbuffersEXT, glBindRenderbufferEXT,
            glRenderbufferStorageEXT, glFramebufferRenderbufferEXT, glCheckFramebufferStatusEXT,
            glDeleteFramebuffersEXT, glDeleteRenderbuffersEXT};
    return {glGenFramebuffers, glBindFramebuffer, glGenRenderbuffers, glBindRenderbuffer, glRenderbufferStorage,
        glFramebufferRenderbuffer, glCheckFramebufferStatus, glDeleteFramebuffers, glDeleteRenderbuffers};
}

} // namespace

bool ContactCanvas::create(int width, int height)
{
    // A canvas that exists is kept at its first size, whatever size is passed now.
    if (framebuffer != 0)
        return true;
    if (!coreFramebuffers() && !extensionFramebuffers())
        return false;
    // Core entry points win when both sets are there. The choice is stored because begin and end
    // must use the same set.
    extensionEntryPoints = !coreFramebuffers();
    const FramebufferCalls gl = calls(extensionEntryPoints);

    // The caller's binding is remembered so that create leaves it as it was, on success and on
    // failure.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl.genFramebuffers(1, &framebuffer);
    gl.genRenderbuffers(1, &colour);
    gl.genRenderbuffers(1, &depthStencil);
    gl.bindRenderbuffer(GL_RENDERBUFFER, colour);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.bindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);

    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // The older extension has no combined attachment point: the one buffer is attached
    // twice.
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    const GLenum status = gl.checkFramebufferStatus(GL_FRAMEBUFFER);
    gl.bindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));

    GLint stencilBits = 0;
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // GL_STENCIL_BITS describes the framebuffer bound at the time, so the canvas is bound
        // again for the query. It is asked only of a complete framebuffer; otherwise the count
        // stays 0.
        gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        gl.bindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    // A complete framebuffer may still have fewer stencil bits than the 8 needed.
    if (status != GL_FRAMEBUFFER_COMPLETE || stencilBits < 8) {
        gl.deleteFramebuffers(1, &framebuffer);
        const GLuint buffers[] = {colour, depthStencil};
        gl.deleteRenderbuffers(2, buffers);
        // Zero names make ready() answer false, let begin and end skip the binding, and allow
        // create to be tried again.
        framebuffer = colour = depthStencil = 0;
        return false;
    }
    canvasWidth = width;
    canvasHeight = height;
    return true;
}

void ContactCanvas::begin()
{
    // Saved before the early return, since end sets the viewport back even without a canvas.
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    if (framebuffer == 0)
        return;
    calls(extensionEntryPoints).bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, canvasWidth, canvasHeight);
}

void ContactCanvas::end()
{
    if (framebuffer != 0)
        calls(extensionEntryPoints).bindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
}
