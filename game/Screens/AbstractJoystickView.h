#pragma once

#include "library/Miscellaneous/Controller/InputController.h"

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace DefaultNamespace
{

// The look of the on-screen stick, driven by the touch's start and end.
class AbstractJoystickView : public Engine::Component
{
public:
    void Inject(Engine::Injection& injection) override;

    virtual void OnTouch(bool isTouch) = 0;
    // The released look, whatever the finger does (each showing of the move
    // screen starts from it).
    void ResetToDefault() { OnTouch(false); }

protected:
    void Start() override;

    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::InputController> inputController;

private:
    Engine::ScopedConnection touchConnection;
};

} // namespace DefaultNamespace
