/*
 * Owns the framebuffers and textures the renderer draws into besides the window: the frame's
 * shadow map, a static one of equal size, a one-texel fallback depth texture, and the multisampled
 * scene target with its resolve texture. The Ensure calls build or keep a target and have to
 * succeed before the matching Bind calls are of use; the static map takes its size from the
 * frame's map, so that one comes first. A zero name means the target does not exist, and for the
 * scene it makes drawing go straight to the window. DestroyAll needs a current context, as the
 * destructor makes no GL calls.
 */
#include "engine/render/backend/GlTargets.h"

#include "engine/log/Log.h"

#include <epoxy/gl.h>

namespace Engine
{
namespace
{
// Works on the texture bound to GL_TEXTURE_2D, so it must follow the bind.
void SetShadowSampling()
{
    // Hardware comparison with bilinear filtering: every tap is already a
    // 2x2 percentage-closer filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needed by the shader's sampler2DShadow, whose lookups are undefined without a compare mode.
    // A lookup gives 1 (lit) when the reference is no deeper than the stored depth: against a
    // stored 0.5, a reference of 0.4 is lit and 0.6 is shadowed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}
} // namespace

GlTargets::~GlTargets() = default;

void GlTargets::CreateDummyShadow()
{
    if (mDummyShadow != 0)
        return;
    glGenTextures(1, &mDummyShadow);
    glBindTexture(GL_TEXTURE_2D, mDummyShadow);
    // All bits set means depth 1.0, the far end, so a comparison with any reference up to 1.0
    // comes out lit.
    const GLuint far = 0xffffffffu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
    SetShadowSampling();
}

namespace
{
// A depth texture and a framebuffer drawing into it; false if incomplete.
bool MakeDepthTarget(int size, unsigned int& fbo, unsigned int& texture)
{
    // Both names are handed out before the completeness check, so on failure the caller has to
    // delete them, as both callers do.
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    SetShadowSampling();
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // There is no colour attachment; with a colour buffer still selected, desktop GL can report
    // the framebuffer as incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Framebuffer 0 is left bound, so a caller has to bind its target again before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}
} // namespace

// Size 0 means shadows off and counts as success. False is returned only when the driver refuses
// the map, and then no shadow target is left.
bool GlTargets::EnsureShadowMap(int size)
{
    if (size == mShadowSize && (size == 0 || mShadowFbo != 0))
        return true;
    // Also drops the static map, which must match the frame's map in size; going from 1024 to 2048
    // rebuilds both, the static one at its next Ensure call.
    FreeShadow();
    if (size <= 0)
        return true;
    const bool complete = MakeDepthTarget(size, mShadowFbo, mShadowTexture);
    if (!complete)
    {
        Log::Forced(Log::ELevel::Error,
                    fmt::format("[Renderer] A {0}x{0} shadow map is refused; shadows off", size));
        FreeShadow();
        return false;
    }
    // Set after success only, so a nonzero size implies a complete framebuffer.
    mShadowSize = size;
    return true;
}

// Changes the viewport to cover the whole map; the scene pass has to set its own again, since
// BindSceneTarget does not.
void GlTargets::BindShadowTarget() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, mShadowFbo);
    glViewport(0, 0, mShadowSize, mShadowSize);
}

// Fails without a log message, either because there is no frame shadow map to match or because the
// driver refused a second one.
bool GlTargets::EnsureStaticShadowMap()
{
    if (mStaticFbo != 0)
        return true;
    if (mShadowSize <= 0)
        return false;
    if (!MakeDepthTarget(mShadowSize, mStaticFbo, mStaticTexture))
    {
        FreeStaticShadowMap();
        return false;
    }
    return true;
}

void GlTargets::FreeStaticShadowMap()
{
    if (mStaticFbo != 0)
        glDeleteFramebuffers(1, &mStaticFbo);
    if (mStaticTexture != 0)
        glDeleteTextures(1, &mStaticTexture);
    mStaticFbo = 0;
    mStaticTexture = 0;
    // With the static map gone, BindShadowTexture must go back to the frame's map.
    mSampleStatic = false;
}

void GlTargets::BindStaticShadowTarget() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, mStaticFbo);
    glViewport(0, 0, mShadowSize, mShadowSize);
}

// The area is x, y, width and height in texels: (16, 32, 64, 64) copies the corners (16, 32) to
// (80, 96) onto the same place. A depth blit requires equal formats and GL_NEAREST; both maps come
// from MakeDepthTarget, so the formats agree.
void GlTargets::CopyStaticToFrameShadow(const glm::ivec4& area) const
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mStaticFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mShadowFbo);
    if (area.z > 0 && area.w > 0)
        glBlitFramebuffer(area.x, area.y, area.x + area.z, area.y + area.w, area.x, area.y, area.x + area.z,
                          area.y + area.w, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // Done even for an empty area, so the frame's map is ready for further casters on top of the
    // copied depth.
    glBindFramebuffer(GL_FRAMEBUFFER, mShadowFbo);
    glViewport(0, 0, mShadowSize, mShadowSize);
}

// The order of preference is the static map if selected, then the frame's map, then the fallback
// texel. Unit 0 is made active again because BindTexture binds to whichever unit is active.
void GlTargets::BindShadowTexture() const
{
    glActiveTexture(GL_TEXTURE1);
    const unsigned int map = mSampleStatic && mStaticTexture != 0 ? mStaticTexture : mShadowTexture;
    glBindTexture(GL_TEXTURE_2D, map != 0 ? map : mDummyShadow);
    glActiveTexture(GL_TEXTURE0);
}

bool GlTargets::EnsureMsaa(int samples, glm::ivec2 size)
{
    // Without samples nothing is allocated, so the window size does not matter in that case.
    if (samples == mMsaaSamples && (samples == 0 || size == mMsaaSize))
        return true;
    // Asked again for what the driver refused: the answer will not change
    // (a new size or count is worth another try).
    if (samples == mRefusedSamples && size == mRefusedSize)
        return false;
    FreeMsaa();
    if (samples <= 0)
        return true;
    ++mMsaaBuilds;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 16 samples where the driver allows 8 builds with 8.
    const int used = samples < maxSamples ? samples : maxSamples;
    glGenRenderbuffers(1, &mMsaaColor);
    glBindRenderbuffer(GL_RENDERBUFFER, mMsaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, used, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &mMsaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mMsaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, used, GL_DEPTH24_STENCIL8, size.x, size.y);
    glGenFramebuffers(1, &mMsaaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, mMsaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mMsaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mMsaaDepth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Multisampled images resolve only into the same format, which the
    // window's buffer need not have: resolve into our own, then copy.
    glGenTextures(1, &mResolveColor);
    glBindTexture(GL_TEXTURE_2D, mResolveColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &mResolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, mResolveFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mResolveColor, 0);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The resolve target counts too: if either framebuffer is incomplete, both are given up.
    // mRefuseMsaa forces this path whatever the driver says.
    if (!complete || used <= 0 || mRefuseMsaa)
    {
        Log::Forced(Log::ELevel::Error,
                    fmt::format("[Renderer] {}x anti-aliasing is refused by the driver; drawing without it",
                                samples));
        FreeMsaa();
        // Recorded to stop the same request from being built and logged again on later calls.
        mRefusedSamples = samples;
        mRefusedSize = size;
        return false;
    }
    mRefusedSamples = 0;
    mRefusedSize = glm::ivec2(0);
    // Stores the count asked for, not the clamped one; otherwise a request for 16 that got 8 would
    // never match and would rebuild each time.
    mMsaaSamples = samples;
    mMsaaSize = size;
    return true;
}

// Without multisampling the name is 0, which is the window itself. The viewport is left as it was.
void GlTargets::BindSceneTarget() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, mMsaaFbo);
}

void GlTargets::ResolveToWindow()
{
    // The scene was drawn into the window directly, so there is nothing to copy.
    if (mMsaaFbo == 0)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mMsaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mResolveFbo);
    // Averages the samples. Source and destination rectangles are the same because a multisampled
    // blit may not scale.
    glBlitFramebuffer(0, 0, mMsaaSize.x, mMsaaSize.y, 0, 0, mMsaaSize.x, mMsaaSize.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mResolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied, so later drawing into the window cannot test against the scene's
    // depth.
    glBlitFramebuffer(0, 0, mMsaaSize.x, mMsaaSize.y, 0, 0, mMsaaSize.x, mMsaaSize.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlTargets::FreeShadow()
{
    if (mShadowFbo != 0)
        glDeleteFramebuffers(1, &mShadowFbo);
    if (mShadowTexture != 0)
        glDeleteTextures(1, &mShadowTexture);
    mShadowFbo = 0;
    mShadowTexture = 0;
    mShadowSize = 0;
    FreeStaticShadowMap();
}

void GlTargets::FreeMsaa()
{
    if (mMsaaFbo != 0)
        glDeleteFramebuffers(1, &mMsaaFbo);
    if (mMsaaColor != 0)
        glDeleteRenderbuffers(1, &mMsaaColor);
    if (mMsaaDepth != 0)
        glDeleteRenderbuffers(1, &mMsaaDepth);
    if (mResolveFbo != 0)
        glDeleteFramebuffers(1, &mResolveFbo);
    if (mResolveColor != 0)
        glDeleteTextures(1, &mResolveColor);
    // Zeroed names make a repeated call harmless and send BindSceneTarget back to the window. The
    // refused count and size are kept on purpose, as EnsureMsaa checks them next time.
    mMsaaFbo = mMsaaColor = mMsaaDepth = mResolveFbo = mResolveColor = 0;
    mMsaaSamples = 0;
    mMsaaSize = glm::ivec2(0);
}

// FreeShadow takes the static map along, so it needs no call of its own here.
void GlTargets::DestroyAll()
{
    FreeShadow();
    FreeMsaa();
    if (mDummyShadow != 0)
        glDeleteTextures(1, &mDummyShadow);
    mDummyShadow = 0;
}

} // namespace Engine
