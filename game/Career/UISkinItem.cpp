/*
 * Links one icon to the shop's events. A tap only raises OnClick; the highlight, lock and
 * selection change when that event comes back through Refresh, so a tap and a purchase take the
 * same path. Init has to run after the icon is enabled and before it can answer taps.
 */
#include "game/Career/UISkinItem.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Button.h"
#include "game/Career/CareerIcon.h"
#include "game/Career/GameDataManager.h"
#include "game/Career/UIChangeSkin.h"

#include <string>

namespace DefaultNamespace
{

// The shop, the career and the connections are not copied, so BtnClick does nothing on a copy
// until Init.
UISkinItem::UISkinItem(const UISkinItem& other)
    : Component(other), Hightlight(other.Hightlight), Icon(other.Icon), lockMark(other.lockMark),
      button(other.button), item(other.item)
{
}

void UISkinItem::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "Hightlight", Hightlight);
    Engine::Field(visitor, "Icon", Icon);
    Engine::Field(visitor, "lockMark", lockMark);
    Engine::Field(visitor, "button", button);
}

void UISkinItem::Init(const GameItem& role, UIChangeSkin& shop, GameDataManager& career,
                      Engine::Resources* resources)
{
    if (Hightlight)
        Hightlight->SetActive(false);
    mShop = Engine::Ref<UIChangeSkin>(&shop);
    mCareer = Engine::Ref<GameDataManager>(&career);
    mOnClick = shop.OnClick.Subscribe([this](const GameItem& a) { Refresh(a); });
    mOnBought = shop.BuySuccess.Subscribe([this](const GameItem& a) { Refresh(a); });
    item = role;
    if (Icon)
        Icon->SetSprite(
            CareerIcon::Load(resources, career.GetSkinIcon(role.ID), "Character " + std::to_string(role.ID)));
    ShowLock();
    // Comes last because the click returns through Refresh, which needs the subscription, item and
    // mCareer set above.
    if (role.ID == career.GetCurrentSelectedCharacter())
        BtnClick();
}

void UISkinItem::BtnClick()
{
    if (UIChangeSkin* shop = mShop.Get())
        shop->OnClick.Invoke(item);
}

void UISkinItem::ShowLock()
{
    if (!lockMark || !mCareer)
        return;
    const auto& unlock = mCareer->GetPlayerCharacterData().UnlockDict;
    const auto found = unlock.find(item.ID);
    lockMark->SetActive(found == unlock.end() || !found->second);
}

void UISkinItem::Refresh(const GameItem& a)
{
    // Done before the ID test, so each listening icon rereads its own lock.
    ShowLock();
    if (a.ID != item.ID)
    {
        if (Hightlight)
            Hightlight->SetActive(false);
        return;
    }
    if (Hightlight)
        Hightlight->SetActive(true);
    GameDataManager* career = mCareer.Get();
    if (!career)
        return;
    const auto& data = career->GetPlayerCharacterData();
    const auto found = data.UnlockDict.find(item.ID);
    // Saves only on a real change: with 0 and 2 owned and 0 selected, choosing 2 writes the file
    // and choosing 2 again does not. Choosing an unowned character leaves the selection alone.
    if (found != data.UnlockDict.end() && found->second && data.CurrSelected != item.ID)
    {
        PlayerCharacterData next = data;
        next.CurrSelected = item.ID;
        career->SetPlayerCharacterData(std::move(next));
    }
}

void UISkinItem::OnEnable()
{
    if (button)
        mButton = button->onClick.Subscribe([this] { BtnClick(); });
}

void UISkinItem::OnDisable()
{
    mButton.Disconnect();
    // OnEnable restores only the button; the shop's events are heard again after the next Init,
    // which LoadItems calls at each opening.
    mOnClick.Disconnect();
    mOnBought.Disconnect();
    if (Hightlight)
        Hightlight->SetActive(false);
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::UISkinItem);
