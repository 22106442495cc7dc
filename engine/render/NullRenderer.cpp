/*
 * Sorts the meshes of each Render call into drawn and culled by layer mask and frustum; the counts
 * add up over calls until BeginFrame resets them.
 */
#include "engine/render/NullRenderer.h"

#include "engine/log/Log.h"
#include "engine/render/Frustum.h"

namespace Engine
{

void NullRenderer::Render(const DrawList& list, const CameraView& camera)
{
    const Frustum frustum(camera.ViewProjection());
    for (const MeshDraw& draw : list.meshes)
    {
        // The layer wraps to 32 bits, so layer 33 tests bit 1.
        const bool visible =
            (camera.cullingMask & (1u << (draw.layer & 31))) != 0 && frustum.Intersects(draw.worldBounds);
        ++(visible ? mStats.drawCalls : mStats.culledObjects);
    }
}

void NullRenderer::RequestScreenshot(std::string path)
{
    Log::Forced(
        Log::ELevel::Warning,
        fmt::format("No screenshot '{}': the null renderer draws nothing (no display or no GL)", path));
}

} // namespace Engine
