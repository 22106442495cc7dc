#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class GameObject;
class Injection;
class Transform;
class World;

// Which per-tick callbacks a component type receives. Opt-in, declared by
// the type as `static constexpr ETick cTicks = ETick::Update | ...;`, so the
// world only walks components that asked.
enum class ETick : std::uint8_t
{
    None = 0,
    Update = 1 << 0,
    FixedUpdate = 1 << 1,
    LateUpdate = 1 << 2,
};
constexpr ETick operator|(ETick a, ETick b)
{
    return static_cast<ETick>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasTick(ETick mask, ETick tick)
{
    return (static_cast<std::uint8_t>(mask) & static_cast<std::uint8_t>(tick)) != 0;
}

// Behaviour attached to a scene object. The lifecycle, as the world calls it:
//   Awake      once, the first time the object is active in the hierarchy
//              (at once for active objects). Injection has already happened,
//              and every component created in the same batch (scene load,
//              instantiate) exists, but their Awake may not have run yet.
//   OnEnable   each time the component becomes enabled on an active object.
//              In a batch, every Awake runs before any OnEnable.
//   Start      once, at the start of the first frame after the component was
//              first enabled (so after every Awake/OnEnable of its batch).
//   FixedUpdate / Update / LateUpdate   per physics step / frame / after
//              animation, only if opted in, only when started and enabled.
//   OnDisable  when disabled, deactivated, or before OnDestroy.
//   OnDestroy  at the deferred-destruction flush, if Awake ran.
// Components destroyed during a frame receive no further ticks; they stay
// readable until the flush at the end of the frame.
class Component : public Object
{
public:
    static constexpr ETick cTicks = ETick::None;
    // Set to true in a type that may appear only once per object.
    static constexpr bool cDisallowMultiple = false;

    ~Component() override;

    GameObject& Owner() const { return *mObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    virtual const char* TypeName() const = 0;
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Declares the authored fields (see FieldVisitor). Call the base first.
    virtual void Reflect(FieldVisitor& /*visitor*/) {}
    // Declares and receives the component's dependencies from the container
    // (see engine/container). Runs before Awake, for inactive objects too.
    virtual void Inject(Injection& /*injection*/) {}

    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return mStarted; }

    // Routines hosted by this component; they stop when it is destroyed or
    // its object is deactivated (not when only the component is disabled).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Named delayed calls in game time; they keep running while the object
    // is inactive and are dropped when the component is destroyed.
    void Invoke(std::string name, float delaySeconds, std::function<void()> call);
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

protected:
    Component() = default;
    // Copies carry authored state only; lifecycle state starts fresh.
    Component(const Component& other) : Engine::Object(), mEnabled(other.mEnabled) {}
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* mObject = nullptr;
    ETick mTicks = ETick::None;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mRunning = false; // OnEnable ran without a matching OnDisable
    bool mStarted = false;
    bool mStartQueued = false;
    bool mInBatch = false;
    bool mDeleting = false;
    // Its OnDisable/OnDestroy pass ran: a component reached twice by the
    // flush (itself and its object queued) is finished once.
    bool mFinished = false;
};

} // namespace Engine

// Put in the public part of every concrete component class: its type name
// (for logs, the registry and the inspector) and its copy for instantiate.
#define VL_COMPONENT(TYPE)                                                                                   \
public:                                                                                                      \
    static constexpr const char* StaticTypeName()                                                            \
    {                                                                                                        \
        return #TYPE;                                                                                        \
    }                                                                                                        \
    const char* TypeName() const override                                                                    \
    {                                                                                                        \
        return #TYPE;                                                                                        \
    }                                                                                                        \
    std::unique_ptr<::Engine::Component> Clone() const override                                              \
    {                                                                                                        \
        return std::unique_ptr<::Engine::Component>(new TYPE(static_cast<const TYPE&>(*this)));              \
    }
