#pragma once

#include "engine/tween/Tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine
{

class Rigidbody;
class TweenManager;

// Tweens of a rigid body by physics moves (Rigidbody::MovePosition /
// MoveRotation), not transform writes: a kinematic body pushes what is in
// its way, a dynamic one is stopped by walls. Each tween update sets the
// target of the next physics step. Bound to the body's object (the tween
// dies with it); identity the Rigidbody, so `KillTweensOf(&body)` stops it.
// The start is the body's pose when the tween begins.
Tween TweenRigidbodyMove(TweenManager& tweens, Rigidbody& body, const glm::vec3& end, float duration);
Tween TweenRigidbodyMoveY(TweenManager& tweens, Rigidbody& body, float end, float duration);
// The shortest way round.
Tween TweenRigidbodyRotate(TweenManager& tweens, Rigidbody& body, const glm::quat& end, float duration);

} // namespace Engine
