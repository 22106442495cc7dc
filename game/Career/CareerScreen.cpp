/*
 * Shows the career goals as a list of rows and turns taps on them into claims or an opened detail
 * card. Each opening runs Init, which copies the catalogue into config and stores one state per
 * row in curData; row i, config[i] and curData[i] belong together. A tap travels from
 * OnPointerClick to OnItemTapped, which finds the row by the digit in its object's name and acts
 * on the stored state. A claim changes that state, so Init runs again before Claimed is raised.
 */
#include "game/Career/CareerScreen.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/canvas/PointerEventData.h"
#include "engine/ui/controls/Button.h"
#include "game/Career/CareerItem.h"
#include "game/Career/CareerItemScreen.h"
#include "game/Career/CareerLedger.h"
#include "game/Career/GameDataManager.h"
#include "game/Currency/CurrencyEarnView.h"
#include "game/Persistence/DataModel.h"

#include <algorithm>
#include <string>

namespace DefaultNamespace
{

// Only the authored references are copied; injected services, row states and the close connection
// start empty in the copy.
CareerScreen::CareerScreen(const CareerScreen& other)
    : Component(other), itemParent(other.itemParent), itemRes(other.itemRes), itemScreen(other.itemScreen),
      currencyEarnView(other.currencyEarnView), closeButton(other.closeButton)
{
}

void CareerScreen::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "itemParent", itemParent);
    Engine::Field(visitor, "itemRes", itemRes);
    Engine::Field(visitor, "itemScreen", itemScreen);
    Engine::Field(visitor, "currencyEarnView", currencyEarnView);
    Engine::Field(visitor, "closeButton", closeButton);
}

void CareerScreen::Inject(Engine::Injection& injection)
{
    mContext = &injection.GetContainer();
    injection.Optional(mPreferences);
    injection.Optional(mResources);
    injection.Optional(mTexts);
    injection.Optional(mCareer);
    injection.Optional(mDataModel);
    // A view already set on the component wins over the one from the container.
    if (!currencyEarnView)
        injection.Optional(currencyEarnView);
}

void CareerScreen::OnEnable()
{
    // A detail card left open last time would otherwise show again with the panel.
    if (itemScreen)
        itemScreen->Owner().SetActive(false);
    if (closeButton)
        mClose = closeButton->onClick.Subscribe([this] { Close(); });
    Init();
}

void CareerScreen::OnDisable()
{
    mClose.Disconnect();
}

void CareerScreen::Init()
{
    // Cleared before the early return, so that without career data a tap fails the range check in
    // OnItemTapped.
    curData->clear();
    GameDataManager* career = mCareer.Get();
    if (!career || !career->IsReady() || !itemParent)
        return;
    *config = career->CareerList();
    Engine::Transform& parent = itemParent->GetTransform();
    const std::size_t rows = std::min<std::size_t>(config->size(), cMaxRows);
    if (config->size() > rows)
        Engine::Log::Error("[CareerScreen] The career lists {} goals; the panel shows the first {}.",
                           config->size(), rows);
    for (std::size_t i = 0; i < rows; ++i)
    {
        Engine::GameObject* row = nullptr;
        // Children that already exist are reused by position; itemRes is instantiated only past
        // them.
        if (i < parent.ChildCount())
            row = &parent.GetChild(i)->Owner();
        else if (itemRes)
            row = mContext ? mContext->Instantiate(*itemRes, &parent)
                           : GetWorld().Instantiate(*itemRes, &parent);
        if (!row)
            break;
        row->SetName("item" + std::to_string(i));
        row->SetActive(true);
        const CareerData& goal = (*config)[i];
        const CurCareerItemData state = career->CheckState(goal.ID);
        if (CareerItem* item = row->GetComponent<CareerItem>())
            item->Init(goal, state, *career, mResources.get(), mTexts.get());
        // Stored even for a row without a CareerItem, otherwise later rows would read the state of
        // a neighbour.
        curData->push_back(state);
    }
}

void CareerScreen::OnPointerClick(Engine::PointerEventData& eventData)
{
    // The row itself is the graphic that takes the touch; its parts do not.
    Engine::GameObject* under = eventData.rawPointerPress.Get();
    if (!under)
        under = eventData.currentRaycast.Get();
    if (under)
        OnItemTapped(under->Name());
}

void CareerScreen::OnItemTapped(std::string_view name)
{
    if (name.find("item") == std::string_view::npos || name.empty())
        return;
    const char last = name.back();
    if (last < '0' || last > '9')
        return;
    // "item3" gives 3. Only one digit is read, so "item12" would give 2, which is why Init stops
    // at cMaxRows.
    const std::size_t index = static_cast<std::size_t>(last - '0');
    // curData is shorter than config when Init ran out of rows.
    if (index >= curData->size() || index >= config->size())
        return;
    const CurCareerItemData state = (*curData)[index];
    switch (state.State)
    {
    case CareerState::max:
        return;
    case CareerState::canGet:
    {
        if (!mCareer || !mDataModel)
            return;
        // The goal id of row i is i + 1 (the catalogue's order).
        CareerLedger(mPreferences.get(), *mDataModel, *mCareer)
            .Claim(static_cast<int>(index) + 1, state.Level, state.Gift);
        if (currencyEarnView)
            currencyEarnView->PlayAni(state.Gift, {0.0f, 0.0f});
        // Rebuilds the rows first, so that listeners of Claimed already find the new states in
        // CurData.
        Init();
        Claimed.Invoke();
        return;
    }
    default:
        if (itemScreen && mCareer)
        {
            itemScreen->Owner().SetActive(true);
            itemScreen->Init((*config)[index], state, *mCareer, mResources.get(), mTexts.get());
        }
        return;
    }
}

void CareerScreen::Close()
{
    Owner().SetActive(false);
    Closed.Invoke();
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::CareerScreen);
