/*
 * Passes a component's calls on to its object and world: enable changes go to the world, routines
 * and delayed calls to the world's scheduler with the component's own id as host. That shared host
 * id lets the scheduler find everything the component started. The object pointer is null until
 * GameObject::AddComponent sets it, so routine and timer calls need an attached component.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine
{

Component::~Component() = default;

Transform& Component::GetTransform() const
{
    return mObject->GetTransform();
}

World& Component::GetWorld() const
{
    return mObject->GetWorld();
}

bool Component::IsActiveAndEnabled() const
{
    return mEnabled && !mDestroyPending && mObject && mObject->IsActiveInHierarchy();
}

void Component::SetEnabled(bool enabled)
{
    if (mEnabled == enabled)
        return;
    // Stored before the world is told, so IsActiveAndEnabled already gives the new answer during
    // that call.
    mEnabled = enabled;
    // Before attachment only the flag changes.
    if (!mObject)
        return;
    if (enabled)
        GetWorld().EnableComponent(*this);
    else
        GetWorld().DeactivateComponent(*this);
}

RoutineId Component::StartRoutine(Routine routine)
{
    if (!VL_VERIFY(mObject && mObject->IsActiveInHierarchy() && !mDestroyPending,
                   "Cannot start a routine on {} of \"{}\": the object is inactive or being destroyed",
                   TypeName(), mObject ? mObject->Name() : std::string("?")))
        return {};
    return GetWorld().Routines().Start(Id(), std::move(routine));
}

void Component::StopRoutine(RoutineId id)
{
    GetWorld().Routines().Stop(id);
}

void Component::StopAllRoutines()
{
    GetWorld().Routines().StopHostRoutines(Id());
}

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> call)
{
    GetWorld().Routines().Invoke(Id(), std::move(name), delaySeconds, std::move(call));
}

void Component::CancelInvoke(std::string_view name)
{
    GetWorld().Routines().CancelInvoke(Id(), name);
}

bool Component::IsInvoking(std::string_view name) const
{
    return GetWorld().Routines().IsInvoking(Id(), name);
}

} // namespace Engine
