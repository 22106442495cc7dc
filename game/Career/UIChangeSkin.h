#pragma once

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/Career/GameItem.h"

#include <memory>
#include <string>

namespace Engine
{
class Button;
class Container;
class GameObject;
class Localization;
class Preferences;
class Resources;
class ScrollRect;
class Text;
} // namespace Engine

namespace DefaultNamespace
{

class CurrencyEarnView;
class CurrencyView;
class DataModel;
class GameDataManager;
class IChannelStatistics;
class UIFloatText;

// The skin shop: every character of the catalogue as an icon in a
// horizontal list. Tapping one previews it on the player and, when owned,
// selects it at once; an unowned one shows the buy button with its price,
// greyed while the wallet cannot pay. A rewarded video gives videoGift
// gems. Closing raises FinishChoose, on which the player wears the
// selected character.
//
// A purchase spends the gems and owns the character as one change
// (CareerLedger); a second tap on buy finds it owned and pays nothing.
//
// Dependencies: GameDataManager and DataModel (required); Preferences,
// Resources, Localization, CurrencyEarnView, CurrencyView, UIFloatText and
// IChannelStatistics (optional). Rewarded videos go through QZMgr.
class UIChangeSkin final : public Engine::Component
{
    VL_COMPONENT(UIChangeSkin)

public:
    static constexpr const char* cVideoPlacement = "gold_mfzs";

    // A character was tapped (or chosen when the shop opened).
    Engine::Event<const GameItem&> OnClick;
    Engine::Event<const GameItem&> BuySuccess;
    Engine::Event<> FinishChoose;
    // The character to show on the player while the shop is open.
    Engine::Event<int> PreviewChange;

    Engine::Ref<Engine::GameObject> ContentParent;
    Engine::Ref<Engine::ScrollRect> Scroller;
    Engine::Ref<Engine::Button> BuyBtn;
    Engine::Ref<Engine::GameObject> VideoBtn;
    Engine::Ref<Engine::Button> videoButton;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::GameObject> itemRes;
    Engine::Ref<Engine::Text> buyCount;
    Engine::Ref<Engine::Text> videoCount;
    Engine::Ref<Engine::GameObject> gray;
    Engine::Ref<Engine::GameObject> light;
    Engine::Ref<UIFloatText> floatText;
    int videoGift = 50;

    Engine::Ref<CurrencyEarnView> currencyEarnView;
    Engine::Ref<CurrencyView> currencyView;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    void Initialize();
    void LoadItems();
    void ItemClick(const GameItem& role);
    void BuyBtnClick();
    void CheckVideo();
    void VideoBtnClick();
    void CloseMenu();

    const GameItem& CurItem() const { return *curItem; }
    // The characters whose preview is on screen (one per catalogue entry).
    int ItemCount() const;

    // Whether the wallet can pay for a character not yet owned (the menu's
    // red dot).
    static bool CanBuyAny(const GameDataManager& career, int currency);

protected:
    UIChangeSkin(const UIChangeSkin& other);
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowAffordability(const GameItem& role);
    void Float(const char* key, const char* fallback);

    // The context that injects rows made at run time (their labels).
    Engine::Container* mContext = nullptr;
    std::shared_ptr<Engine::Preferences> mPreferences;
    std::shared_ptr<Engine::Resources> mResources;
    std::shared_ptr<Engine::Localization> mTexts;
    std::shared_ptr<IChannelStatistics> mStatistics;
    Engine::Ref<GameDataManager> mCareer;
    Engine::Ref<DataModel> mDataModel;
    Engine::RuntimeOnly<GameItem> curItem;
    Engine::RuntimeOnly<std::uint64_t> mVideoRequest;
    Engine::ScopedConnection mItemClick;
    Engine::ScopedConnection mBought;
    Engine::ScopedConnection mBuyButton;
    Engine::ScopedConnection mVideoButton;
    Engine::ScopedConnection mCloseButton;

public:
    UIChangeSkin() = default;
};

} // namespace DefaultNamespace
