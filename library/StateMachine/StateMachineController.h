#pragma once

#include "library/StateMachine/IState.h"

#include "engine/container/Container.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace LibraryOrlix::StateMachine
{

// The single-slot state machine of one character. It knows no state types:
// each StartState<T> resolves a fresh T from the character's own context (so
// states are bound there as transient) and the character's controller decides
// which state follows which.
//
// Order of StartState, relied on by the characters:
//   1. Stop of the active state (CurrentState still returns it meanwhile);
//   2. a new T resolved (constructed and injected);
//   3. prepare(newState), so callers can hand over the ladder, the ledge...;
//   4. the new state stored (CurrentState returns it from here on);
//   5. its Start — which may itself call StartState and be replaced at once.
class StateMachineController final : public Engine::Component
{
    VL_COMPONENT(StateMachineController)

public:
    static constexpr Engine::ETick cTicks =
        Engine::ETick::Update | Engine::ETick::FixedUpdate | Engine::ETick::LateUpdate;

    void Inject(Engine::Injection& injection) override;

    template <class T>
    std::shared_ptr<T> StartState(const std::function<void(T&)>& prepareCallback = {})
    {
        static_assert(std::is_base_of_v<IState, T>, "states implement IState");
        StopActive();
        std::shared_ptr<T> next = Context().template Resolve<std::shared_ptr<T>>();
        if (prepareCallback)
            prepareCallback(*next);
        *state = next;
        static_cast<IState&>(*next).Start();
        return next;
    }

    void StopState();

    // The active state or null; controllers test its concrete type.
    IState* CurrentState() const { return state->get(); }
    template <class T>
    bool IsIn() const
    {
        return dynamic_cast<T*>(state->get()) != nullptr;
    }

protected:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void StopActive();
    Engine::Container& Context() const;

    // The active state is shared with the caller of StartState only for the
    // call; the machine is its owner.
    // Copies (template instances) start idle and get their context injected.
    Engine::RuntimeOnly<std::shared_ptr<IState>> state;
    Engine::RuntimeOnly<Engine::Container*> diContainer;
    // The state whose Stop is running, so a StartState from inside it does
    // not stop it again.
    Engine::RuntimeOnly<IState*> stoppingState;
};

} // namespace LibraryOrlix::StateMachine
