#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine
{

// The shadow depth map and the optional multisampled colour target, each
// rebuilt when the quality level asks for another size or sample count.
class GlTargets
{
public:
    ~GlTargets();

    // 0 frees the shadow map. Returns false if the driver refused it.
    bool EnsureShadowMap(int size);
    int ShadowMapSize() const { return mShadowSize; }
    void BindShadowTarget() const;
    // The map of the static casters kept between frames, the same size as
    // the frame's. False (and none) when the driver refuses it.
    bool EnsureStaticShadowMap();
    void FreeStaticShadowMap();
    void BindStaticShadowTarget() const;
    // The frame's map starts as a copy of the static one, in `area` (x, y,
    // width, height in texels) where the two may differ.
    void CopyStaticToFrameShadow(const glm::ivec4& area) const;
    // Which map the receivers read: the frame's, or the static one as it is
    // (a frame with no moving casters needs no copy).
    void SampleStaticShadow(bool sampleStatic) { mSampleStatic = sampleStatic; }
    // Binds the shadow map read this frame (or, without one, a 1x1 "all
    // lit" map) to unit 1.
    void BindShadowTexture() const;

    // 0 samples: draw straight into the window. Returns false if refused;
    // a refused count and size are not asked for again (one message).
    bool EnsureMsaa(int samples, glm::ivec2 size);
    // Tests: act as a driver that refuses every multisampled target.
    void RefuseMsaaForTesting(bool refuse) { mRefuseMsaa = refuse; }
    // Multisampled targets built since the start (tests).
    int MsaaBuilds() const { return mMsaaBuilds; }
    bool HasMsaa() const { return mMsaaFbo != 0; }
    // The framebuffer cameras draw into.
    void BindSceneTarget() const;
    // Resolves the multisampled image into the window's back buffer.
    void ResolveToWindow();

    void CreateDummyShadow();
    void DestroyAll();

private:
    void FreeShadow();
    void FreeMsaa();

    unsigned int mShadowFbo = 0;
    unsigned int mShadowTexture = 0;
    unsigned int mDummyShadow = 0;
    int mShadowSize = 0;
    unsigned int mStaticFbo = 0;
    unsigned int mStaticTexture = 0;
    bool mSampleStatic = false;

    unsigned int mMsaaFbo = 0;
    unsigned int mMsaaColor = 0;
    unsigned int mMsaaDepth = 0;
    unsigned int mResolveFbo = 0;
    unsigned int mResolveColor = 0;
    int mMsaaSamples = 0;
    glm::ivec2 mMsaaSize{0};
    // The last request the driver refused (0 samples: none).
    int mRefusedSamples = 0;
    glm::ivec2 mRefusedSize{0};
    bool mRefuseMsaa = false;
    int mMsaaBuilds = 0;
};

} // namespace Engine
