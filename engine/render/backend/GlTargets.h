#pragma once

#include <glm/vec2.hpp>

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
    // Binds the shadow map (or, without one, a 1x1 "all lit" map) to unit 1.
    void BindShadowTexture() const;

    // 0 samples: draw straight into the window. Returns false if refused.
    bool EnsureMsaa(int samples, glm::ivec2 size);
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

    unsigned int mMsaaFbo = 0;
    unsigned int mMsaaColor = 0;
    unsigned int mMsaaDepth = 0;
    unsigned int mResolveFbo = 0;
    unsigned int mResolveColor = 0;
    int mMsaaSamples = 0;
    glm::ivec2 mMsaaSize{0};
};

} // namespace Engine
