/*
 * Each function hands TweenManager::To a getter and a setter that both hold a raw pointer to the
 * body, and links the tween to the body's object, so the tween ends with the object instead of
 * calling through a stale pointer.
 */
#include "engine/physics/PhysicsTweens.h"

#include "engine/physics/Rigidbody.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"

namespace Engine
{
Tween TweenRigidbodyMove(TweenManager& tweens, Rigidbody& body, const glm::vec3& end, float duration)
{
    Rigidbody* b = &body;
    return tweens
        .To<glm::vec3>([b] { return b->Position(); }, [b](const glm::vec3& p) { b->MovePosition(p); }, end,
                       duration)
        .SetLink(ObjectTarget(body));
}

Tween TweenRigidbodyMoveY(TweenManager& tweens, Rigidbody& body, float end, float duration)
{
    Rigidbody* b = &body;
    return tweens
        .To<float>([b] { return b->Position().y; },
                   [b](const float& y)
                   {
                       // Only y is tweened: x and z are read afresh at every update, so sideways
                       // movement since the tween began is kept, not pulled back.
                       glm::vec3 p = b->Position();
                       p.y = y;
                       b->MovePosition(p);
                   },
                   end, duration)
        .SetLink(ObjectTarget(body));
}

Tween TweenRigidbodyRotate(TweenManager& tweens, Rigidbody& body, const glm::quat& end, float duration)
{
    Rigidbody* b = &body;
    return tweens
        .To<glm::quat>([b] { return b->Rotation(); }, [b](const glm::quat& r) { b->MoveRotation(r); }, end,
                       duration)
        .SetLink(ObjectTarget(body));
}

} // namespace Engine
