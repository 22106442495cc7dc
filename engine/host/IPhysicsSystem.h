#pragma once

namespace Engine
{

// What the frame loop asks of physics, once per fixed step.
class IPhysicsSystem
{
public:
    virtual ~IPhysicsSystem() = default;
    // Push transforms that game code moved since the last step into bodies.
    virtual void PreStep(float stepSeconds) = 0;
    virtual void Step(float stepSeconds) = 0;
    // Deliver the trigger and collision events collected during Step. Handlers
    // may change the world freely: the step is over.
    virtual void DispatchContacts() = 0;
};

} // namespace Engine
