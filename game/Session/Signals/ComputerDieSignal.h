#pragma once

#include "engine/container/TypeName.h"
#include "engine/scene/Ref.h"

namespace DefaultNamespace
{

class ComputerPlayerController;

// An opponent died; declared in the level's context. Delivered while the
// opponent still exists, but a handler that keeps it past the call holds
// the reference, never the object.
class ComputerDieSignal
{
public:
    VL_TYPE_NAME(ComputerDieSignal);

    explicit ComputerDieSignal(
        Engine::Ref<DefaultNamespace::ComputerPlayerController> computerPlayerController)
        : mComputerPlayerController(computerPlayerController)
    {
    }

    const Engine::Ref<DefaultNamespace::ComputerPlayerController>& ComputerPlayerController() const
    {
        return mComputerPlayerController;
    }

private:
    Engine::Ref<DefaultNamespace::ComputerPlayerController> mComputerPlayerController;
};

} // namespace DefaultNamespace
