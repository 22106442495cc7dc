/*
 * Switches the rig's skins in answer to the career and the shop's events. Start puts on the
 * selected skin and then subscribes; a preview leads to Wear or Hide, and FinishChoose leads back
 * through WearSelected to Wear, which checks the id against the rig and builds the rig when
 * needed.
 */
#include "game/Career/PlayerSkinView.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/rig/RigSkin.h"
#include "engine/scene/GameObject.h"
#include "game/Career/GameDataManager.h"
#include "game/Career/UIChangeSkin.h"

namespace DefaultNamespace
{

void PlayerSkinView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "followPreview", followPreview);
}

void PlayerSkinView::Inject(Engine::Injection& injection)
{
    injection.Optional(mCareer);
    injection.Optional(mShop);
}

void PlayerSkinView::Start()
{
    WearSelected();
    if (UIChangeSkin* shop = mShop.Get())
    {
        mPreview = shop->PreviewChange.Subscribe([this](int id) { OnPreview(id); });
        mFinish = shop->FinishChoose.Subscribe([this] { WearSelected(); });
    }
}

void PlayerSkinView::OnDestroy()
{
    mPreview.Disconnect();
    mFinish.Disconnect();
}

void PlayerSkinView::OnPreview(int id)
{
    if (followPreview)
        Wear(id);
    else
        Hide();
}

// Turns off the skins' own objects and not the owner, so this component stays active and can bring
// a look back on FinishChoose.
void PlayerSkinView::Hide()
{
    Engine::CharacterVisual* visual = Owner().GetComponent<Engine::CharacterVisual>();
    if (!visual || !visual->IsBuilt())
        return;
    for (const auto& skin : visual->Parts().skins)
        if (skin)
            skin->Owner().SetActive(false);
}

bool PlayerSkinView::IsShown() const
{
    Engine::CharacterVisual* visual = Owner().GetComponent<Engine::CharacterVisual>();
    if (!visual || !visual->IsBuilt())
        return false;
    for (const auto& skin : visual->Parts().skins)
        if (skin && skin->Owner().ActiveSelf())
            return true;
    return false;
}

void PlayerSkinView::WearSelected()
{
    // A career whose start-up stopped leaves the present look as it is.
    if (GameDataManager* career = mCareer.Get(); career && career->IsReady())
        Wear(career->GetCurrentSelectedCharacter());
}

bool PlayerSkinView::Wear(int id)
{
    Engine::CharacterVisual* visual = Owner().GetComponent<Engine::CharacterVisual>();
    if (!visual)
        return false;
    // Built before SkinCount is read, so the range check below sees the finished rig.
    if (!visual->IsBuilt())
        visual->Build();
    // With 3 skins, ids 0 to 2 pass; 3 or -1 falls back to skin 0 and returns false.
    if (id < 0 || id >= visual->SkinCount())
    {
        Engine::Log::Error(
            "[PlayerSkinView] Character {} has no look in the rig ({} skins); wearing the first.", id,
            visual->SkinCount());
        visual->SetSkin(0);
        return false;
    }
    visual->SetSkin(id);
    return true;
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::PlayerSkinView);
