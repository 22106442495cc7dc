#pragma once

#include "engine/tween/ShakeSettings.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine
{

class Transform;
class TweenManager;

// Tweens of a scene object's transform. Each is bound to the object: it dies
// silently when the object is destroyed, and its target identity is the
// Transform, so `tweens.KillTweensOf(&transform)` (or CompleteTweensOf)
// reaches all of them. Start values are read when the tween begins. Options
// (ease, loops, unscaled...) chain on the returned handle as usual.

// World position, and single world axes (the other axes stay free, so two
// tweens can drive y and z of one object separately).
Tween TweenPosition(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration);
Tween TweenPositionX(TweenManager& tweens, Transform& transform, float end, float duration);
Tween TweenPositionY(TweenManager& tweens, Transform& transform, float end, float duration);
Tween TweenPositionZ(TweenManager& tweens, Transform& transform, float end, float duration);

// Local position and single local axes.
Tween TweenLocalPosition(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration);
Tween TweenLocalPositionX(TweenManager& tweens, Transform& transform, float end, float duration);
Tween TweenLocalPositionY(TweenManager& tweens, Transform& transform, float end, float duration);
Tween TweenLocalPositionZ(TweenManager& tweens, Transform& transform, float end, float duration);

// Rotations as quaternions take the shortest way.
Tween TweenRotation(TweenManager& tweens, Transform& transform, const glm::quat& end, float duration);
Tween TweenLocalRotation(TweenManager& tweens, Transform& transform, const glm::quat& end, float duration);
// Euler degrees, each axis the short way round (see TweenManager::ToEuler).
Tween TweenEulerAngles(TweenManager& tweens, Transform& transform, const glm::vec3& endDegrees,
                       float duration);
Tween TweenLocalEulerAngles(TweenManager& tweens, Transform& transform, const glm::vec3& endDegrees,
                            float duration);
// Turns the object (world rotation, shortest way) until its +z looks along
// `direction`, keeping `up` as up as far as possible.
Tween TweenLookRotation(TweenManager& tweens, Transform& transform, const glm::vec3& direction,
                        float duration, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

Tween TweenLocalScale(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration);
Tween TweenLocalScale(TweenManager& tweens, Transform& transform, float end, float duration);

// A shake of the local position around where it starts (camera nodes).
Tween ShakeLocalPosition(TweenManager& tweens, Transform& transform, const ShakeSettings& settings);
// Punches of local scale and position; they settle back where they started.
Tween PunchLocalScale(TweenManager& tweens, Transform& transform, const glm::vec3& punch, float duration,
                      int vibrato = 10, float elasticity = 1.0f);
Tween PunchLocalPosition(TweenManager& tweens, Transform& transform, const glm::vec3& punch, float duration,
                         int vibrato = 10, float elasticity = 1.0f);
// The same for the local rotation, in Euler degrees (a punch of (0, 0, 15)
// rocks the object about z and settles it back).
Tween PunchLocalRotation(TweenManager& tweens, Transform& transform, const glm::vec3& punchDegrees,
                         float duration, int vibrato = 10, float elasticity = 1.0f);
// Shakes of the local scale and of the local rotation (strength in Euler
// degrees), ending exactly where they started.
Tween ShakeLocalScale(TweenManager& tweens, Transform& transform, const ShakeSettings& settings);
Tween ShakeLocalRotation(TweenManager& tweens, Transform& transform, const ShakeSettings& settings);

} // namespace Engine
