/*
 * Shows a single goal in detail until its close button is pressed. Init writes the icon and texts
 * once from the data it is given, with Counter building the progress text, so later progress needs
 * another Init. The button is connected only while the card is enabled. Closing deactivates the
 * owning object and does not destroy it, so the card can be shown again.
 */
#include "game/Career/CareerItemScreen.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "game/Career/CareerData.h"
#include "game/Career/CareerIcon.h"
#include "game/Career/CareerTexts.h"
#include "game/Career/CurCareerItemData.h"
#include "game/Career/GameDataManager.h"

#include <string>

namespace DefaultNamespace
{

void CareerItemScreen::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "title", title);
    Engine::Field(visitor, "desc", desc);
    Engine::Field(visitor, "gift", gift);
    Engine::Field(visitor, "icon", icon);
    Engine::Field(visitor, "sliderTxt", sliderTxt);
    Engine::Field(visitor, "closeButton", closeButton);
}

std::string CareerItemScreen::Counter(const CurCareerItemData& tempData)
{
    // The first literal must be a std::string, as two character pointers cannot be added. For 3 of
    // 10 the colour encloses the 3 alone, and "/10" keeps the text's own colour.
    return std::string("<color=") + cCountColor + ">" + std::to_string(tempData.CurTimes) + "</color>/" +
           std::to_string(tempData.MaxTimes);
}

void CareerItemScreen::Init(const CareerData& data, const CurCareerItemData& tempData,
                            const GameDataManager& career, Engine::Resources* resources,
                            Engine::Localization* texts)
{
    if (icon)
        icon->SetSprite(CareerIcon::Load(resources, career.GetSpriteByID(data.ID),
                                         "Career goal " + std::to_string(data.ID)));
    if (title)
        title->SetText(CareerTexts::GoalName(texts, data.ID, data.Name));
    if (desc)
        desc->SetText(CareerTexts::GoalDesc(texts, data.ID, data.Desc));
    if (gift)
        gift->SetText(std::to_string(tempData.Gift));
    if (sliderTxt)
        sliderTxt->SetText(Counter(tempData));
}

void CareerItemScreen::Close()
{
    Owner().SetActive(false);
}

void CareerItemScreen::OnEnable()
{
    // Paired with the disconnect in OnDisable, so opening the card repeatedly does not stack up
    // handlers.
    if (closeButton)
        mClose = closeButton->onClick.Subscribe([this] { Close(); });
}

void CareerItemScreen::OnDisable()
{
    mClose.Disconnect();
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::CareerItemScreen);
