#pragma once

#include "engine/render/IRenderer.h"

namespace Engine
{

// Draws nothing. Headless runs and tests use it; everything the game reads
// back (bounds, camera conversions) is computed outside the renderer, so it
// behaves the same. Stats count what would have been drawn after culling.
class NullRenderer final : public IRenderer
{
public:
    explicit NullRenderer(glm::ivec2 targetSize = {540, 960}) : mTargetSize(targetSize) {}

    bool IsNull() const override { return true; }
    std::string Description() const override { return "null renderer"; }
    glm::ivec2 TargetSize() const override { return mTargetSize; }
    void BeginFrame() override { mStats = {}; }
    void Render(const DrawList& list, const CameraView& camera) override;
    void EndFrame() override {}
    void RenderCanvas(const UiCanvasDraw&, const glm::mat4&, bool) override {}
    void ApplyQuality(const QualityLevel&) override {}
    Image ReadPixels() override { return {}; }
    void RequestScreenshot(std::string path) override;
    void WaitForScreenshots() override {}
    void Finish() override {}
    const RenderStats& Stats() const override { return mStats; }
    DebugOverlay& Overlay() override { return mOverlay; }

private:
    glm::ivec2 mTargetSize;
    RenderStats mStats;
    DebugOverlay mOverlay;
};

} // namespace Engine
