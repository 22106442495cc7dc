/*
 * Converts a world position into a point local to a UI rectangle, going from world to screen
 * through the game camera and from screen to rectangle through the parent's canvas. Callers must
 * check the returned bool before using `local`.
 */
#include "game/Screens/ScreenAnchor.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"

#include <cmath>

namespace DefaultNamespace
{

Engine::Camera* ScreenAnchor::GameCamera(Engine::World& world)
{
    const std::vector<Engine::Canvas*> canvases = Engine::Canvas::RootCanvases(world);
    for (Engine::Camera* camera : Engine::Camera::AllCameras(world))
    {
        bool drawsInterface = false;
        // A camera counts as an interface camera when a root canvas outside overlay mode names it.
        // The first camera left over is the game's, and null means there was none.
        for (const Engine::Canvas* canvas : canvases)
            if (canvas->renderMode != Engine::ERenderMode::ScreenSpaceOverlay &&
                canvas->worldCamera.Get() == camera)
                drawsInterface = true;
        if (!drawsInterface)
            return camera;
    }
    return nullptr;
}

bool ScreenAnchor::WorldToLocal(Engine::World& world, const glm::vec3& point, Engine::RectTransform& parent,
                                glm::vec2& local)
{
    Engine::Camera* camera = GameCamera(world);
    if (!camera)
        return false;
    const glm::vec3 screen = camera->WorldToScreenPoint(point);
    // Rejects points at or behind the camera plane; written as a negated comparison, the depth
    // test also rejects NaN.
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y) || !(screen.z > 0.0f))
        return false;
    Engine::Canvas* canvas = parent.Owner().GetComponentInParent<Engine::Canvas>();
    Engine::ScreenProjection projection;
    const bool projected = canvas && canvas->Projection(projection);
    return Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
               parent, glm::vec2(screen), projected ? &projection : nullptr, local) &&
           std::isfinite(local.x) && std::isfinite(local.y);
}

} // namespace DefaultNamespace
