/*
 * Builds tweens that animate a Transform's position, rotation or scale. Each builder hands
 * TweenManager a getter and a setter that reach the Transform through a captured pointer, then
 * passes the new tween through Bind, which ties it to the owning object. The single-axis builders
 * share Axis, and the look and uniform scale builders convert their argument and call a more
 * general one. The Local variants work in the parent's space, the plain position and rotation ones
 * in world space.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"

namespace Engine
{

namespace
{
// The setters capture the Transform's address. That is safe because the
// tween's target is the transform's object: a dead object's tween is dropped
// before any setter could run.
Tween Bind(Tween tween, Transform& transform)
{
    // Lifetime and identity differ here: the owner decides how long the tween may run, while the
    // transform's address is what the tween is found by. A new builder must return through this
    // function, or its setter could write through a dangling pointer.
    return tween.SetLink(ObjectTarget(transform.Owner(), &transform));
}

// Animates one component and leaves the other two to whoever else moves the object. axis indexes a
// glm::vec3, so it must be 0, 1 or 2.
Tween Axis(TweenManager& tweens, Transform& transform, int axis, float end, float duration, bool local)
{
    // Captured as a pointer by value: the lambdas outlive this call, and naming the reference in a
    // by-value capture would copy the Transform itself.
    Transform* t = &transform;
    auto get = [t, axis, local] { return (local ? t->LocalPosition() : t->Position())[axis]; };
    auto set = [t, axis, local](const float& value)
    {
        // Read afresh at every write, so x and y tweens can run side by side. With axis 1 and
        // value 2, a position of (3, 0, 5) becomes (3, 2, 5); a position remembered from the start
        // would undo the other tween's progress.
        glm::vec3 position = local ? t->LocalPosition() : t->Position();
        position[axis] = value;
        if (local)
            t->SetLocalPosition(position);
        else
            t->SetPosition(position);
    };
    return Bind(tweens.To<float>(get, set, end, duration), transform);
}
} // namespace

// Writes all three components at once, so beside an axis tween on the same transform the last
// setter to run wins. The end is a fixed world position and does not follow a moving parent.
Tween TweenPosition(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration)
{
    Transform* t = &transform;
    return Bind(tweens.To<glm::vec3>([t] { return t->Position(); },
                                     [t](const glm::vec3& v) { t->SetPosition(v); }, end, duration),
                transform);
}

Tween TweenPositionX(TweenManager& tweens, Transform& transform, float end, float duration)
{
    return Axis(tweens, transform, 0, end, duration, false);
}

Tween TweenPositionY(TweenManager& tweens, Transform& transform, float end, float duration)
{
    return Axis(tweens, transform, 1, end, duration, false);
}

Tween TweenPositionZ(TweenManager& tweens, Transform& transform, float end, float duration)
{
    return Axis(tweens, transform, 2, end, duration, false);
}

// The end is relative to the parent, so the motion is carried along when the parent moves.
Tween TweenLocalPosition(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration)
{
    Transform* t = &transform;
    return Bind(tweens.To<glm::vec3>([t] { return t->LocalPosition(); },
                                     [t](const glm::vec3& v) { t->SetLocalPosition(v); }, end, duration),
                transform);
}

// The last argument to Axis picks the space: true here reads and writes the local position, false
// in the world versions above.
Tween TweenLocalPositionX(TweenManager& tweens, Transform& transform, float end, float duration)
{
    return Axis(tweens, transform, 0, end, duration, true);
}

Tween TweenLocalPositionY(TweenManager& tweens, Transform& transform, float end, float duration)
{
    return Axis(tweens, transform, 1, end, duration, true);
}

Tween TweenLocalPositionZ(TweenManager& tweens, Transform& transform, float end, float duration)
{
    return Axis(tweens, transform, 2, end, duration, true);
}

// A quaternion holds an orientation, not a number of turns, so an end 360 degrees away is the same
// as the start.
Tween TweenRotation(TweenManager& tweens, Transform& transform, const glm::quat& end, float duration)
{
    Transform* t = &transform;
    return Bind(tweens.To<glm::quat>([t] { return t->Rotation(); },
                                     [t](const glm::quat& q) { t->SetRotation(q); }, end, duration),
                transform);
}

Tween TweenLocalRotation(TweenManager& tweens, Transform& transform, const glm::quat& end, float duration)
{
    Transform* t = &transform;
    return Bind(tweens.To<glm::quat>([t] { return t->LocalRotation(); },
                                     [t](const glm::quat& q) { t->SetLocalRotation(q); }, end, duration),
                transform);
}

// Reads and writes angles in degrees instead of a quaternion; the end is passed on as given,
// without being wrapped here.
Tween TweenEulerAngles(TweenManager& tweens, Transform& transform, const glm::vec3& endDegrees,
                       float duration)
{
    Transform* t = &transform;
    return Bind(tweens.ToEuler([t] { return t->EulerAngles(); },
                               [t](const glm::vec3& e) { t->SetEulerAngles(e); }, endDegrees, duration),
                transform);
}

Tween TweenLocalEulerAngles(TweenManager& tweens, Transform& transform, const glm::vec3& endDegrees,
                            float duration)
{
    Transform* t = &transform;
    return Bind(tweens.ToEuler([t] { return t->LocalEulerAngles(); },
                               [t](const glm::vec3& e) { t->SetLocalEulerAngles(e); }, endDegrees, duration),
                transform);
}

// The direction is turned into a world rotation once, at the call, so a target that moves later is
// not followed. It is a direction, not a point: to face a point, pass the point minus the object's
// position.
Tween TweenLookRotation(TweenManager& tweens, Transform& transform, const glm::vec3& direction,
                        float duration, const glm::vec3& up)
{
    return TweenRotation(tweens, transform, Math::LookRotation(direction, up), duration);
}

Tween TweenLocalScale(TweenManager& tweens, Transform& transform, const glm::vec3& end, float duration)
{
    Transform* t = &transform;
    return Bind(tweens.To<glm::vec3>([t] { return t->LocalScale(); },
                                     [t](const glm::vec3& v) { t->SetLocalScale(v); }, end, duration),
                transform);
}

// Only the end is uniform: with end 2, a scale of (1, 2, 1) goes to (2, 2, 2), each axis from its
// own start.
Tween TweenLocalScale(TweenManager& tweens, Transform& transform, float end, float duration)
{
    return TweenLocalScale(tweens, transform, glm::vec3(end), duration);
}

// Shares the local position with the position tweens, so an object that must move and shake at
// once needs the shake on a child.
Tween ShakeLocalPosition(TweenManager& tweens, Transform& transform, const ShakeSettings& settings)
{
    Transform* t = &transform;
    return Bind(tweens.Shake([t] { return t->LocalPosition(); },
                             [t](const glm::vec3& v) { t->SetLocalPosition(v); }, settings),
                transform);
}

Tween PunchLocalScale(TweenManager& tweens, Transform& transform, const glm::vec3& punch, float duration,
                      int vibrato, float elasticity)
{
    Transform* t = &transform;
    return Bind(tweens.Punch([t] { return t->LocalScale(); },
                             [t](const glm::vec3& v) { t->SetLocalScale(v); }, punch, duration, vibrato,
                             elasticity),
                transform);
}

Tween PunchLocalPosition(TweenManager& tweens, Transform& transform, const glm::vec3& punch, float duration,
                         int vibrato, float elasticity)
{
    Transform* t = &transform;
    return Bind(tweens.Punch([t] { return t->LocalPosition(); },
                             [t](const glm::vec3& v) { t->SetLocalPosition(v); }, punch, duration, vibrato,
                             elasticity),
                transform);
}

Tween PunchLocalRotation(TweenManager& tweens, Transform& transform, const glm::vec3& punchDegrees,
                         float duration, int vibrato, float elasticity)
{
    // Punched in Euler degrees around the start read once: the offsets stay
    // small, so the conversion back never wraps between frames.
    Transform* t = &transform;
    // Getter and setter use the matching pair of conversions; mixing in another angle convention
    // would make the first write jump.
    return Bind(tweens.Punch([t] { return Math::ToEuler(t->LocalRotation()); },
                             [t](const glm::vec3& v) { t->SetLocalRotation(Math::FromEuler(v)); },
                             punchDegrees, duration, vibrato, elasticity),
                transform);
}

// The strength is in units of scale: 0.1 around a scale of 1 stays between 0.9 and 1.1, while a
// strength larger than the scale can turn it negative.
Tween ShakeLocalScale(TweenManager& tweens, Transform& transform, const ShakeSettings& settings)
{
    Transform* t = &transform;
    return Bind(tweens.Shake([t] { return t->LocalScale(); },
                             [t](const glm::vec3& v) { t->SetLocalScale(v); }, settings),
                transform);
}

// The value shaken is a set of Euler angles, so the strength is in degrees, and ignoreZ leaves the
// z angle out of the shake.
Tween ShakeLocalRotation(TweenManager& tweens, Transform& transform, const ShakeSettings& settings)
{
    Transform* t = &transform;
    return Bind(tweens.Shake([t] { return Math::ToEuler(t->LocalRotation()); },
                             [t](const glm::vec3& v) { t->SetLocalRotation(Math::FromEuler(v)); }, settings),
                transform);
}

} // namespace Engine
