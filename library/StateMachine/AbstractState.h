#pragma once

#include "library/StateMachine/IState.h"

namespace LibraryOrlix::StateMachine
{

// The base of every state: each tick does nothing until a state overrides it.
class AbstractState : public IState
{
public:
    void Start() override {}
    void Tick() override {}
    void PhysicsTick() override {}
    void LateTick() override {}
    void Stop() override {}
};

} // namespace LibraryOrlix::StateMachine
