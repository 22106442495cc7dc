#pragma once

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Ref.h"

#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace Engine
{

class SplinePath;

enum class ESplineDirection : std::int32_t
{
    Forward,
    Backward,
};

// What happens at the ends of an open path.
enum class ESplineEndMode : std::int32_t
{
    // Stop at the end (still "moving", so reversing the direction moves
    // back at once) and raise EndReached once per arrival.
    Clamp,
    // Jump to the other end and go on; EndReached is raised at each wrap.
    Loop,
};

template <>
struct EnumTraits<ESplineDirection>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"Forward", "Backward"};
        return {names, 2};
    }
};
template <>
struct EnumTraits<ESplineEndMode>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"Clamp", "Loop"};
        return {names, 2};
    }
};

// Moves its object along a SplinePath at `speed` world units per second of
// game time, per frame in Update. Disabling the component (or its object)
// pauses it where it is; StopMoving keeps it enabled but still. Every write
// of the relative position (also SetRelativePosition) places the object at
// once; with `rotateObject` it also faces along the path in the direction
// of travel.
class SplineFollower final : public Component
{
    VL_COMPONENT(SplineFollower)
public:
    static constexpr ETick cTicks = ETick::Update;

    SplineFollower() = default;

    // Null for none.
    void SetPath(SplinePath* path);
    SplinePath* Path() const;
    bool HasPath() const { return Path() != nullptr; }

    float Speed() const { return mSpeed; }
    void SetSpeed(float unitsPerSecond);
    ESplineDirection Direction() const { return mDirection; }
    void SetDirection(ESplineDirection direction) { mDirection = direction; }
    ESplineEndMode EndMode() const { return mEndMode; }
    void SetEndMode(ESplineEndMode mode) { mEndMode = mode; }
    bool RotatesObject() const { return mRotateObject; }
    void SetRotatesObject(bool rotate) { mRotateObject = rotate; }

    // 0 at the path's start, 1 at its end.
    float RelativePosition() const { return mRelative; }
    void SetRelativePosition(float relative);

    void StartMoving() { mMoving = true; }
    void StopMoving() { mMoving = false; }
    bool IsMoving() const { return mMoving; }

    // The path's facing at a relative position in world space, turned
    // around when the direction is backward (identity without a path).
    glm::quat OrientationAt(float relative) const;

    // Raised when a move reaches the end it heads for (1 forward, 0
    // backward): once per arrival in Clamp mode, at every wrap in Loop mode.
    Event<> EndReached;

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Place();

    Ref<SplinePath> mPath;
    float mSpeed = 1.0f;
    ESplineDirection mDirection = ESplineDirection::Forward;
    ESplineEndMode mEndMode = ESplineEndMode::Clamp;
    float mRelative = 0.0f;
    bool mMoving = false;
    bool mRotateObject = false;
    enum class EEnd : std::uint8_t
    {
        None,
        First,
        Last,
    };
    // The end a clamped follower rests at, so an arrival is raised once.
    RuntimeOnly<EEnd, EEnd::None> mAtEnd;
};

} // namespace Engine
