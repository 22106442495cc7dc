#pragma once

#include "engine/app/systems/IRenderSystem.h"
#include "engine/core/Event.h"
#include "engine/render/BlobShadows.h"
#include "engine/render/DrawList.h"
#include "engine/render/IRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/StaticBatcher.h"

#include <string>
#include <vector>

namespace Engine
{

class Camera;
class IOverlayPass;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class SkinnedMeshRenderer;
class SpriteRenderer;
class World;

// The runtime's render stage: gathers the world's renderers into a draw
// list, then draws it through every enabled camera in depth order. Lights
// come from the first enabled Light component; ambient and fog from
// Environment(). The renderer is borrowed and must outlive this.
class RenderSystem final : public IRenderSystem
{
public:
    explicit RenderSystem(IRenderer& renderer);

    void Render(World& world) override;

    IRenderer& Renderer() { return mRenderer; }
    RenderEnvironment& Environment() { return mEnvironment; }
    QualitySettings& Quality() { return mQuality; }
    // Switches level and hands what may change now to the renderer.
    void SetQualityLevel(int index, bool applyExpensiveChanges = true);

    // Passes drawn over every camera's image, in the order added (borrowed;
    // remove before destroying one).
    void AddOverlayPass(IOverlayPass* pass);
    void RemoveOverlayPass(IOverlayPass* pass);

    // Static mesh renderers are drawn merged (on by default). Off, each
    // draws on its own, as the others do.
    void SetStaticBatching(bool enabled) { mStaticBatching = enabled; }
    bool StaticBatching() const { return mStaticBatching; }
    StaticBatcher& Batcher() { return mBatcher; }

    // Writes the frame after `frames` more rendered frames as a PNG
    // (`--screenshot FILE --frames N`).
    void ScreenshotAfterFrames(std::string path, int frames);

    // Raised once per frame after the scene was gathered and before any
    // camera draws: debug tools add draws of their own here (the physics
    // wireframe of the debug console).
    Event<DrawList&> Gathered;
    // Raised after every camera has drawn and before the frame is shown:
    // the place to read pixels back.
    Event<> FrameDrawn;
    const DrawList& LastDrawList() const { return mList; }
    std::uint64_t FramesRendered() const { return mFrames; }

private:
    void Gather(World& world, const Camera* lodCamera);
    void GatherSkinned(World& world, const Camera* lodCamera);

    IRenderer& mRenderer;
    RenderEnvironment mEnvironment;
    QualitySettings mQuality;
    DrawList mList;
    std::vector<IOverlayPass*> mOverlays;

    // What the world runs of each kind, gathered each frame (reused).
    std::vector<Light*> mLights;
    std::vector<MeshRenderer*> mMeshRenderers;
    std::vector<SkinnedMeshRenderer*> mSkinnedMeshRenderers;
    std::vector<LineRenderer*> mLineRenderers;
    std::vector<ParticleSystem*> mParticleSystems;
    std::vector<SpriteRenderer*> mSpriteRenderers;

    StaticBatcher mBatcher;
    BlobShadows mBlobs;
    bool mWarnedBones = false;
    bool mStaticBatching = true;
    std::string mScreenshotPath;
    std::int64_t mScreenshotFrame = -1;
    std::uint64_t mFrames = 0;
};

} // namespace Engine
