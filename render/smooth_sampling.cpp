/*
 * Keeps two sampler objects that differ only in wrap mode and binds one of them around a draw. A
 * non-zero clamped marks create as having succeeded; until then begin and end do nothing.
 */
#include "render/smooth_sampling.h"

#include <GL/glew.h>

namespace {

GLuint makeSampler(GLint wrap)
{
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    return sampler;
}

} // namespace

bool SmoothSampling::create()
{
    if (clamped != 0)
        return true;
    if (!(GLEW_VERSION_3_3 || GLEW_ARB_sampler_objects) || !glGenSamplers)
        return false;
    clamped = makeSampler(GL_CLAMP_TO_EDGE);
    mirrored = makeSampler(GL_MIRRORED_REPEAT);
    return true;
}

void SmoothSampling::begin(bool mirroredRepeat)
{
    if (clamped == 0)
        return;
    const GLuint sampler = mirroredRepeat ? mirrored : clamped;
    // A bound sampler overrides the texture's own filter and wrap modes; both units get the same
    // one, so colour and second texture are sampled alike.
    glBindSampler(0, sampler);
    glBindSampler(1, sampler);
}

void SmoothSampling::end()
{
    if (clamped == 0)
        return;
    glBindSampler(0, 0);
    glBindSampler(1, 0);
}
