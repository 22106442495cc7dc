#pragma once

#include "engine/render/DynamicGeometry.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ScreenshotWriter.h"
#include "engine/render/ShadowCache.h"
#include "engine/render/backend/GlProgram.h"
#include "engine/render/backend/GlResources.h"
#include "engine/render/backend/GlTargets.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine
{

class GlCanvasPass;
class GlOverlayBackend;

// OpenGL 3.3 core / ES 3.0 renderer. The window must outlive it.
class GlRenderer final : public IRenderer
{
public:
    // Null (after a message) when the context cannot run our shaders.
    static std::unique_ptr<GlRenderer> Create(Window& window);
    ~GlRenderer() override;

    bool IsNull() const override { return false; }
    std::string Description() const override { return mDescription; }
    glm::ivec2 TargetSize() const override;
    void BeginFrame() override;
    void Render(const DrawList& list, const CameraView& camera) override;
    void RenderCanvas(const UiCanvasDraw& canvas, const glm::mat4& worldToClip, bool depthTest) override;
    void EndFrame() override;
    void ApplyQuality(const QualityLevel& level) override;
    Image ReadPixels() override;
    void RequestScreenshot(std::string path) override;
    void WaitForScreenshots() override;
    int ScreenshotsWritten() const override;
    void Finish() override;
    const RenderStats& Stats() const override { return mStats; }
    std::size_t GpuObjectCount() const override;
    DebugOverlay& Overlay() override { return mOverlay; }

private:
    struct ShadowSetup
    {
        bool active = false;
        glm::mat4 viewProjection{1.0f};
        glm::mat4 textureMatrix{1.0f};
        float texel = 0.0f;
        float texelWorld = 0.0f;
    };
    struct PassState; // GL state tracking within one camera pass
    struct TransparentItem
    {
        float distance;
        const MeshDraw* mesh; // or, when null, a range of the stream
        const Material* material;
        std::uint32_t indexStart;
        std::uint32_t indexCount;
    };

    GlRenderer(Window& window, bool gles);
    bool Initialise();
    GlProgram& ProgramFor(ShaderId shader, unsigned variant);
    ShadowSetup RenderShadows(const DrawList& list, const CameraView& camera);
    void UseMaterial(PassState& state, const Material& material, bool receiveShadows, bool skinned = false);
    void DrawMesh(PassState& state, const MeshDraw& draw);
    // Whether a skinned draw can go through the one-draw path; otherwise
    // its parts are drawn one by one (said once in the log).
    bool SkinsInOneDraw(const MeshDraw& draw);
    // The texels of a shadow map of `size` that `casters` can write: x, y,
    // width, height.
    static glm::ivec4 TexelArea(const std::vector<const MeshDraw*>& casters, const glm::mat4& viewProjection,
                                int size);
    void DrawCaster(const MeshDraw& draw, const DrawList& list, const glm::mat4& viewProjection,
                    const GlProgram*& bound);
    void ResolveIfNeeded();
    void LimitFramesInFlight();

    Window& mWindow;
    bool mGles;
    bool mSoftwareRasteriser = false; // Mesa's llvmpipe and kin: see the flushes in Render
    std::string mDescription;
    GlResources mResources;
    GlTargets mTargets;
    // Keyed by shader id << 8 | variant; a failed build stays (invalid) so it is tried once.
    std::unordered_map<std::uint32_t, GlProgram> mPrograms;
    GlProgram mErrorProgram;
    GlProgram mShadowProgram;
    GlProgram mShadowSkinnedProgram;
    bool mWarnedSkinning = false;
    QualityLevel mQuality;
    glm::vec2 mShadowExtent{0.0f}; // the light box's width and height, held while they fit
    RenderStats mStats;
    DebugOverlay mOverlay;
    std::unique_ptr<GlOverlayBackend> mOverlayBackend;
    std::uint32_t mOverlaySurface = 0;
    std::unique_ptr<GlCanvasPass> mCanvasPass;
    std::unique_ptr<ScreenshotWriter> mScreenshots;
    std::vector<std::string> mPendingScreenshots;
    std::uint64_t mFrame = 0;
    void* mFrameFence = nullptr; // GLsync of the last frame handed to the driver
    std::uint64_t mPass = 0;
    bool mResolved = false;
    Material mLineMaterial;
    Material mParticleMaterial;
    Material mSpriteMaterial;
    GeometryStream mStream;
    std::vector<const MeshDraw*> mOpaque;
    std::vector<const MeshDraw*> mCasters;       // drawn into the frame's shadow map
    std::vector<const MeshDraw*> mStaticCasters; // into the kept one, when it is out of date
    std::vector<ShadowCasterKey> mStaticCasterKeys;
    ShadowCache mShadowCache;
    // Where the frame's shadow map may differ from the static one, and
    // whether it has been copied whole since the static one was drawn.
    glm::ivec4 mFrameShadowDirty{0};
    bool mFrameShadowSynced = false;
    std::vector<TransparentItem> mTransparent;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mLineRanges;
};

} // namespace Engine
