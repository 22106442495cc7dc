#pragma once

#include "engine/render/CameraView.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/QualitySettings.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace Engine
{

class Window;
struct UiCanvasDraw;

struct RenderStats
{
    int drawCalls = 0;
    int triangles = 0;
    int culledObjects = 0;
    int particles = 0;
    int shadowCasters = 0;
    // Interface canvases whose geometry went to the GPU this frame (only
    // those that changed).
    int uiMeshUploads = 0;
};

// Draws DrawLists through cameras into the window. One frame is
//   BeginFrame(); Render(list, camera) for each camera in depth order; EndFrame();
// EndFrame draws the debug overlay, takes a requested screenshot and
// presents. All calls on the main thread.
class IRenderer
{
public:
    virtual ~IRenderer() = default;

    // True for the renderer that draws nothing (no display or no GL).
    virtual bool IsNull() const = 0;
    virtual std::string Description() const = 0;
    virtual glm::ivec2 TargetSize() const = 0;

    virtual void BeginFrame() = 0;
    virtual void Render(const DrawList& list, const CameraView& camera) = 0;
    virtual void EndFrame() = 0;

    // Draws one interface canvas over what the cameras drew: its batches,
    // alpha-blended, each vertex through `worldToClip` times the canvas's
    // own matrix. Call after every camera's Render. With `depthTest` (world
    // canvases) the scene's geometry hides it where it is nearer; that needs
    // the scene's depth, so such canvases go before any without.
    virtual void RenderCanvas(const UiCanvasDraw& canvas, const glm::mat4& worldToClip, bool depthTest) = 0;

    // Shadow resolution and MSAA are rebuilt at the next frame.
    virtual void ApplyQuality(const QualityLevel& level) = 0;
    // The frame drawn so far, top row first (empty for the null renderer).
    // Call before EndFrame: the offscreen swap leaves no readable image.
    virtual Image ReadPixels() = 0;
    // Captures this frame at EndFrame and writes it as PNG off the main thread.
    virtual void RequestScreenshot(std::string path) = 0;
    virtual void WaitForScreenshots() = 0;
    // Files written so far (a failed write is logged and not counted): a
    // requested screenshot that never appeared is the caller's failure.
    virtual int ScreenshotsWritten() const { return 0; }
    // Waits until the GPU is done (benchmarks time frames with it).
    virtual void Finish() = 0;

    virtual const RenderStats& Stats() const = 0;
    // GPU objects (buffers, textures, arrays) held for meshes and images:
    // a leak check's counter. The null renderer holds none.
    virtual std::size_t GpuObjectCount() const { return 0; }
    virtual DebugOverlay& Overlay() = 0;
};

// The GL renderer when `window` has a GL context, otherwise the null
// renderer (with a message saying why). A GL renderer whose start-up fails
// falls back to the null one as well.
std::unique_ptr<IRenderer> CreateRenderer(Window* window);
std::unique_ptr<IRenderer> CreateNullRenderer();

} // namespace Engine
