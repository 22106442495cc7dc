#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Career/GameItem.h"

namespace Engine
{
class Button;
class GameObject;
class Resources;
class UiImage;
} // namespace Engine

namespace DefaultNamespace
{

class GameDataManager;
class UIChangeSkin;

// One character of the skin shop: its icon, a lock while it is not owned,
// and the highlight while it is the one chosen. Tapping it tells the shop;
// every icon hears the shop's choice and purchases (Refresh), and the one
// chosen, if owned, becomes the selected character at once.
class UISkinItem final : public Engine::Component
{
    VL_COMPONENT(UISkinItem)

public:
    Engine::Ref<Engine::GameObject> Hightlight;
    Engine::Ref<Engine::UiImage> Icon;
    Engine::Ref<Engine::GameObject> lockMark;
    Engine::Ref<Engine::Button> button;
    GameItem item;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Init(const GameItem& role, UIChangeSkin& shop, GameDataManager& career,
              Engine::Resources* resources);
    void BtnClick();
    void Refresh(const GameItem& a);

protected:
    UISkinItem(const UISkinItem& other);
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowLock();

    Engine::Ref<UIChangeSkin> mShop;
    Engine::Ref<GameDataManager> mCareer;
    Engine::ScopedConnection mOnClick;
    Engine::ScopedConnection mOnBought;
    Engine::ScopedConnection mButton;

public:
    UISkinItem() = default;
};

} // namespace DefaultNamespace
