/*
 * Runs the shop from opening to closing: OnEnable subscribes and fills the list, and the icon of
 * the selected character then raises OnClick as if it had been tapped. Taps and purchases both
 * arrive in ItemClick, which stores the character in curItem for BuyBtnClick and the video answer
 * to read later, and raises PreviewChange. Gems are spent and added through CareerLedger, after
 * which the affordability display is worked out again from DataModel. Ownership is looked up in
 * the career's UnlockDict when needed and not kept here.
 */
#include "game/Career/UIChangeSkin.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/text/Text.h"
#include "game/Career/CareerLedger.h"
#include "game/Career/CareerTexts.h"
#include "game/Career/GameDataManager.h"
#include "game/Career/UISkinItem.h"
#include "game/Currency/CurrencyEarnView.h"
#include "game/Currency/CurrencyView.h"
#include "game/Persistence/DataModel.h"
#include "game/Presentation/UIFloatText.h"
#include "game/Services/IChannelStatistics.h"
#include "game/Services/QZMgr.h"

#include <string>

namespace DefaultNamespace
{

// Copies the references and the gift size only. Event subscribers, injected services, the current
// item and the video request count are left out, so a copy has to be injected and enabled before
// it can sell anything.
UIChangeSkin::UIChangeSkin(const UIChangeSkin& other)
    : Component(other), ContentParent(other.ContentParent), Scroller(other.Scroller), BuyBtn(other.BuyBtn),
      VideoBtn(other.VideoBtn), videoButton(other.videoButton), closeButton(other.closeButton),
      itemRes(other.itemRes), buyCount(other.buyCount), videoCount(other.videoCount), gray(other.gray),
      light(other.light), floatText(other.floatText), videoGift(other.videoGift),
      currencyEarnView(other.currencyEarnView), currencyView(other.currencyView)
{
}

void UIChangeSkin::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "ContentParent", ContentParent);
    Engine::Field(visitor, "Scroller", Scroller);
    Engine::Field(visitor, "BuyBtn", BuyBtn);
    Engine::Field(visitor, "VideoBtn", VideoBtn);
    Engine::Field(visitor, "videoButton", videoButton);
    Engine::Field(visitor, "closeButton", closeButton);
    Engine::Field(visitor, "itemRes", itemRes);
    Engine::Field(visitor, "buyCount", buyCount);
    Engine::Field(visitor, "videoCount", videoCount);
    Engine::Field(visitor, "gray", gray);
    Engine::Field(visitor, "light", light);
    Engine::Field(visitor, "floatText", floatText);
    Engine::Field(visitor, "videoGift", videoGift);
}

void UIChangeSkin::Inject(Engine::Injection& injection)
{
    mContext = &injection.GetContainer();
    injection.Optional(mPreferences);
    injection.Optional(mResources);
    injection.Optional(mTexts);
    injection.Optional(mStatistics);
    injection.Optional(mCareer);
    injection.Optional(mDataModel);
    // The two currency views are not reflected fields. One that is already set, by code or by the
    // copy constructor, is kept; injection only fills the gap.
    if (!currencyEarnView)
        injection.Optional(currencyEarnView);
    if (!currencyView)
        injection.Optional(currencyView);
}

void UIChangeSkin::OnEnable()
{
    // These two connections must exist before Initialize: loading the icons raises OnClick for the
    // selected character, and ItemClick has to hear it to fill curItem, the price and the first
    // preview.
    mItemClick = OnClick.Subscribe([this](const GameItem& role) { ItemClick(role); });
    mBought = BuySuccess.Subscribe([this](const GameItem& role) { ItemClick(role); });
    if (BuyBtn)
        mBuyButton = BuyBtn->onClick.Subscribe([this] { BuyBtnClick(); });
    if (videoButton)
        mVideoButton = videoButton->onClick.Subscribe([this] { VideoBtnClick(); });
    if (closeButton)
        mCloseButton = closeButton->onClick.Subscribe([this] { CloseMenu(); });
    if (videoCount)
        videoCount->SetText("+" + std::to_string(videoGift));
    Initialize();
}

void UIChangeSkin::OnDisable()
{
    mItemClick.Disconnect();
    mBought.Disconnect();
    mBuyButton.Disconnect();
    mVideoButton.Disconnect();
    mCloseButton.Disconnect();
    // A video answered after the shop closed pays nothing twice: its
    // request no longer matches.
    ++*mVideoRequest;
}

void UIChangeSkin::Initialize()
{
    LoadItems();
    CheckVideo();
}

int UIChangeSkin::ItemCount() const
{
    return mCareer ? static_cast<int>(mCareer->GetAllCharactersData().size()) : 0;
}

void UIChangeSkin::LoadItems()
{
    GameDataManager* career = mCareer.Get();
    if (!career || !career->IsReady() || !ContentParent)
        return;
    Engine::Transform& parent = ContentParent->GetTransform();
    const auto& characters = career->GetAllCharactersData();
    // Children already under the parent are reused by position, so reopening the shop does not add
    // a second set. With 3 children and 5 characters, indices 0 to 2 reuse icons and 3 and 4 are
    // made from itemRes; without itemRes the loop ends at index 3.
    for (std::size_t i = 0; i < characters.size(); ++i)
    {
        Engine::GameObject* icon = nullptr;
        if (i < parent.ChildCount())
            icon = &parent.GetChild(i)->Owner();
        else if (itemRes)
            icon = mContext ? mContext->Instantiate(*itemRes, &parent)
                            : GetWorld().Instantiate(*itemRes, &parent);
        if (!icon)
            break;
        icon->SetName("item" + std::to_string(i));
        icon->GetTransform().SetLocalScale(glm::vec3(1.0f));
        icon->SetActive(true);
        if (UISkinItem* skin = icon->GetComponent<UISkinItem>())
            skin->Init(characters[i], *this, *career, mResources.get());
    }
    if (Scroller)
        Scroller->SetHorizontalNormalizedPosition(0.0f);
}

void UIChangeSkin::ItemClick(const GameItem& role)
{
    *curItem = role;
    // A character missing from the dictionary counts as unowned, the same as one stored as false.
    // After a purchase this lookup finds true, which takes the buy button away.
    bool owned = false;
    if (mCareer)
    {
        const auto& unlock = mCareer->GetPlayerCharacterData().UnlockDict;
        const auto found = unlock.find(role.ID);
        owned = found != unlock.end() && found->second;
    }
    if (BuyBtn)
        BuyBtn->Owner().SetActive(!owned);
    if (!owned)
        CheckVideo();
    ShowAffordability(role);
    if (buyCount)
        buyCount->SetText(std::to_string(role.Cost));
    PreviewChange.Invoke(role.ID);
}

void UIChangeSkin::ShowAffordability(const GameItem& role)
{
    // The exact price is enough: 100 gems light the button for a cost of 100, 99 leave it grey.
    // Without a DataModel it stays grey.
    const bool affordable = mDataModel && mDataModel->Currency() >= role.Cost;
    if (light)
        light->SetActive(affordable);
    if (gray)
        gray->SetActive(!affordable);
}

void UIChangeSkin::Float(const char* key, const char* fallback)
{
    UIFloatText* text = floatText.Get();
    if (text)
        text->ShowFloatTxt(CareerTexts::Phrase(mTexts.get(), key, fallback));
}

void UIChangeSkin::BuyBtnClick()
{
    if (!mCareer || !mDataModel)
        return;
    // A copy, because BuySuccess below runs ItemClick, which assigns curItem; handlers given
    // curItem itself would be reading the object being written.
    const GameItem item = *curItem;
    if (mDataModel->Currency() < item.Cost)
    {
        Float("Shop/NotEnough", "钻石不足!");
        return;
    }
    if (!CareerLedger(mPreferences.get(), *mDataModel, *mCareer).Buy(item))
        return; // already owned (a second tap): nothing to pay
    if (currencyView)
        currencyView->SetAmount(mDataModel->Currency());
    Float("Shop/NewSkin", "获得新皮肤!");
    BuySuccess.Invoke(item);
}

void UIChangeSkin::CheckVideo()
{
    if (!VideoBtn)
        return;
    // Asked again at opening, when an unowned character is picked and after an accepted video
    // answer, since readiness can change in between. Each check that finds a video ready also
    // reports onVideoShow.
    if (!QZMgr::IsADReady(cVideoPlacement))
    {
        VideoBtn->SetActive(false);
        return;
    }
    VideoBtn->SetActive(true);
    if (mStatistics)
        mStatistics->TJCustomEvent("onVideoShow", std::string("gf_AD_") + cVideoPlacement);
}

void UIChangeSkin::VideoBtnClick()
{
    // Hidden while the request is open, so the button cannot start another; CheckVideo decides
    // whether it returns once the answer is in.
    if (VideoBtn)
        VideoBtn->SetActive(false);
    if (mStatistics)
        mStatistics->TJCustomEvent("onVideoPlay", std::string("gf_AD_") + cVideoPlacement);
    const std::uint64_t request = ++*mVideoRequest;
    // The answer may come after the shop object is destroyed, so the callback holds a Ref it can
    // test rather than a bare this.
    Engine::Ref<UIChangeSkin> self(this);
    QZMgr::ShowRewardVideo(cVideoPlacement,
                           [self, request](bool rewarded)
                           {
                               UIChangeSkin* shop = self.Get();
                               // One answer per request; a late or repeated
                               // one, or one for a closed shop, pays nothing.
                               if (!shop || *shop->mVideoRequest != request)
                                   return;
                               // Advanced before paying, so one request cannot pay twice. If the
                               // click made the count 5, the first answer matches 5 and moves it
                               // to 6; a repeat still carries 5 and is dropped.
                               ++*shop->mVideoRequest;
                               if (rewarded && shop->mDataModel && shop->mCareer)
                               {
                                   if (shop->currencyEarnView)
                                       shop->currencyEarnView->PlayAni(shop->videoGift, {0.0f, 0.0f});
                                   CareerLedger(shop->mPreferences.get(), *shop->mDataModel, *shop->mCareer)
                                       .AddGems(shop->videoGift);
                                   // The gift can bring the shown character within reach: 80 gems
                                   // plus a gift of 50 make 130, which turns a cost of 100 from
                                   // grey to lit.
                                   shop->ShowAffordability(*shop->curItem);
                               }
                               shop->CheckVideo();
                           });
}

void UIChangeSkin::CloseMenu()
{
    // Raised before the shop goes inactive. PlayerSkinView answers by wearing the saved selection,
    // so an unowned character that was only previewed does not stay on the player.
    FinishChoose.Invoke();
    Owner().SetActive(false);
}

// Stops at the first unowned character within the given amount. With character 1 unowned at 100
// and the rest owned, 100 gives true and 99 false; an empty catalogue, or one fully owned, gives
// false.
bool UIChangeSkin::CanBuyAny(const GameDataManager& career, int currency)
{
    const auto& unlock = career.GetPlayerCharacterData().UnlockDict;
    for (const GameItem& item : career.GetAllCharactersData())
    {
        const auto found = unlock.find(item.ID);
        if ((found == unlock.end() || !found->second) && currency >= item.Cost)
            return true;
    }
    return false;
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::UIChangeSkin);
