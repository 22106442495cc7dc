#include "library/StateMachine/StateMachineController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Assert.h"

namespace LibraryOrlix::StateMachine
{

VL_REGISTER_COMPONENT(StateMachineController);

void StateMachineController::Inject(Engine::Injection& injection)
{
    diContainer = &injection.GetContainer();
}

Engine::Container& StateMachineController::Context() const
{
    if (*diContainer == nullptr)
        throw Engine::EngineError("StateMachineController on \"" + Owner().Name() +
                                  "\" was never injected: it has no context to resolve states from");
    return **diContainer;
}

void StateMachineController::StopActive()
{
    // The field keeps the stopping state while its Stop runs. A Stop that
    // starts another state must not be stopped a second time by that start
    // (it would recurse without end), and the state it started is stopped in
    // turn, since the caller's replaces it right after.
    std::shared_ptr<IState> stopping = state;
    while (stopping && stopping.get() != stoppingState)
    {
        IState* const outer = stoppingState;
        stoppingState = stopping.get();
        stopping->Stop();
        stoppingState = outer;
        if (*state == stopping)
            return;
        stopping = state;
    }
}

void StateMachineController::StopState()
{
    StopActive();
    state->reset();
}

// Each tick reads the slot afresh (through a local owner, so a state that
// replaces itself is kept alive until its own tick returns) and a replaced
// state gets no further tick of the frame.
void StateMachineController::Update()
{
    if (std::shared_ptr<IState> active = state)
        active->Tick();
}

void StateMachineController::FixedUpdate()
{
    if (std::shared_ptr<IState> active = state)
        active->PhysicsTick();
}

void StateMachineController::LateUpdate()
{
    if (std::shared_ptr<IState> active = state)
        active->LateTick();
}

void StateMachineController::OnDestroy()
{
    // A character that goes away stops its state, so the state's tweens and
    // subscriptions are released with it.
    StopState();
}

} // namespace LibraryOrlix::StateMachine
