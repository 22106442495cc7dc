/*
 * Shows a quit dialog and turns its two buttons into either a closing notice to QZMgr or a quit
 * request through AppEvents.
 */
#include "game/Screens/UIQuitGame.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/host/AppEvents.h"
#include "game/Services/QZMgr.h"

namespace DefaultNamespace
{

void UIQuitGame::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "panel", panel);
    Engine::Field(visitor, "cancelButton", cancelButton);
    Engine::Field(visitor, "confirmButton", confirmButton);
}

void UIQuitGame::Inject(Engine::Injection& injection)
{
    injection.Optional(appEvents);
}

void UIQuitGame::Awake()
{
    if (cancelButton)
        mCancel = cancelButton->onClick.Subscribe([this] { Cancel(); });
    if (confirmButton)
        mConfirm = confirmButton->onClick.Subscribe([this] { Confirm(); });
}

void UIQuitGame::ShowQuit()
{
    if (panel)
        panel->SetActive(true);
}

// The panel's active flag is the only open state; a missing panel counts as closed.
bool UIQuitGame::IsOpen() const
{
    return panel && panel->ActiveSelf();
}

void UIQuitGame::Cancel()
{
    // A second tap after closing is ignored, so one opening is not reported closed twice.
    if (!IsOpen())
        return;
    panel->SetActive(false);
    QZMgr::OnQuitDialogClosed();
}

void UIQuitGame::Confirm()
{
    // Confirming leaves the panel up and sends no closing notice.
    if (!IsOpen())
        return;
    if (appEvents)
        appEvents->RequestQuit();
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::UIQuitGame);
