/*
 * Fills one row of the career list from a goal's catalogue data and its progress. Init works in a
 * single pass: the state decides which markers show, Fill gives the bar, and the counts become
 * text. Nothing is remembered, so it has to be called again after progress changes. Each widget is
 * tested before use, so a layout may omit any of them.
 */
#include "game/Career/CareerItem.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/Text.h"
#include "game/Career/CareerData.h"
#include "game/Career/CareerIcon.h"
#include "game/Career/CareerTexts.h"
#include "game/Career/CurCareerItemData.h"
#include "game/Career/GameDataManager.h"

#include <algorithm>
#include <string>

namespace DefaultNamespace
{

void CareerItem::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "icon", icon);
    Engine::Field(visitor, "mask", mask);
    Engine::Field(visitor, "getBtn", getBtn);
    Engine::Field(visitor, "sliderImg", sliderImg);
    Engine::Field(visitor, "sliderTxt", sliderTxt);
    Engine::Field(visitor, "nameTxt", nameTxt);
    Engine::Field(visitor, "giftTxt", giftTxt);
    Engine::Field(visitor, "maxMark", maxMark);
}

float CareerItem::Fill(const CurCareerItemData& tempData)
{
    // Keeps a zero threshold out of the division below.
    if (tempData.MaxTimes <= 0)
        return 1.0f;
    // The casts prevent integer division: 3 of 4 gives 0.75 instead of 0. A count past the
    // threshold, such as 5 of 4, is held at 1.
    return std::clamp(static_cast<float>(tempData.CurTimes) / static_cast<float>(tempData.MaxTimes), 0.0f,
                      1.0f);
}

void CareerItem::Init(const CareerData& data, const CurCareerItemData& tempData,
                      const GameDataManager& career, Engine::Resources* resources,
                      Engine::Localization* texts)
{
    if (icon)
        icon->SetSprite(CareerIcon::Load(resources, career.GetSpriteByID(data.ID),
                                         "Career goal " + std::to_string(data.ID)));
    // The markers are switched off as well as on, so a row filled again loses those of its earlier
    // state.
    const bool waiting = tempData.State == CareerState::canGet;
    if (mask)
        mask->SetActive(waiting || tempData.State == CareerState::UnActive);
    if (getBtn)
        getBtn->SetActive(waiting);
    if (maxMark)
        maxMark->SetActive(tempData.State == CareerState::max);
    if (sliderImg)
        sliderImg->SetFillAmount(Fill(tempData));
    // Shows the raw count, so it can read "5/4" beside a full bar.
    if (sliderTxt)
        sliderTxt->SetText(std::to_string(tempData.CurTimes) + "/" + std::to_string(tempData.MaxTimes));
    if (nameTxt)
        nameTxt->SetText(CareerTexts::GoalName(texts, data.ID, data.Name) + "  Lv." +
                         std::to_string(tempData.Level));
    if (giftTxt)
        giftTxt->SetText(std::to_string(tempData.Gift));
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::CareerItem);
