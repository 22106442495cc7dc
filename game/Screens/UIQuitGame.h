#pragma once

#include "game/Services/IQuitDialog.h"

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Button.h"

#include <memory>

namespace Engine
{
class AppEvents;
}

namespace DefaultNamespace
{

// The game's "quit the game?" dialog, for channels without an exit dialog
// of their own. The channel manager pauses the game before it opens;
// Cancel hands that pause back, Confirm ends the game (the quit-time saves
// run as for any quit).
class UIQuitGame final : public Engine::Component, public IQuitDialog
{
    VL_COMPONENT(UIQuitGame)

public:
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::Button> cancelButton;
    Engine::Ref<Engine::Button> confirmButton;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    void ShowQuit() override;
    bool IsOpen() const;
    void Cancel();
    void Confirm();

protected:
    void Awake() override;

private:
    std::shared_ptr<Engine::AppEvents> appEvents;
    Engine::ScopedConnection mCancel;
    Engine::ScopedConnection mConfirm;
};

} // namespace DefaultNamespace
