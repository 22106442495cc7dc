#pragma once

#include "library/StateMachine/AbstractState.h"

#include "engine/scene/Ref.h"

namespace Engine
{
class Injection;
}

namespace DefaultNamespace
{

class ComputerPlayerController;

// Every way of being struck down ends here: the laser goes out and the
// opponent dies (which stops its machine for good).
class ComputerDieState final : public LibraryOrlix::StateMachine::AbstractState
{
public:
    void Inject(Engine::Injection& injection);
    void Start() override;

private:
    Engine::Ref<ComputerPlayerController> computerPlayerController;
};

} // namespace DefaultNamespace
