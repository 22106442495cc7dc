#pragma once

namespace LibraryOrlix::StateMachine
{

// One behaviour of a character for one span of time (running, hanging,
// punching...). A state object lives through exactly one Start … Stop span
// and only ever hears the engine's ticks through its StateMachineController.
class IState
{
public:
    virtual ~IState() = default;

    virtual void Start() = 0;
    virtual void Tick() = 0;
    virtual void PhysicsTick() = 0;
    virtual void LateTick() = 0;
    // Runs before the next state is made, possibly in the middle of another
    // component's callback: release tweens and subscriptions here.
    virtual void Stop() = 0;
};

} // namespace LibraryOrlix::StateMachine
