#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine
{
class Camera;
class RectTransform;
class World;
} // namespace Engine

namespace DefaultNamespace
{

// Pins interface widgets over points of the 3D scene (the countdown ring
// over its bomb, the bomb guide's pointer over the pad): the point seen
// through the game camera, in the local space of a rect of an overlay or
// camera canvas.
class ScreenAnchor
{
public:
    // The camera the level is seen through: the first enabled camera that no
    // canvas draws with.
    static Engine::Camera* GameCamera(Engine::World& world);
    // False when there is no camera, the point is behind it (a projection
    // there mirrors it onto the screen) or the rect's plane is not reached.
    static bool WorldToLocal(Engine::World& world, const glm::vec3& point, Engine::RectTransform& parent,
                             glm::vec2& local);
};

} // namespace DefaultNamespace
