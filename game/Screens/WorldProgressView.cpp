/*
 * Shows progress through the current world as a bar and a count, with icons and names for that
 * world and the one after it. Bar and count are both worked out from Completed and InWorld, so
 * they agree. Animated updates return a promise that a caller can wait on. UpdateIconsAndLabels
 * also remembers the world index it showed, which a language change uses to translate the names
 * again.
 */
#include "game/Screens/WorldProgressView.h"

#include "game/Session/Settings.h"
#include "game/World/WorldController.h"
#include "game/World/WorldStylingModel.h"
#include "library/Miscellaneous/PromiseTools.h"
#include "library/Miscellaneous/View/ProgressView.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/canvas/SpriteAtlas.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/Text.h"

#include <algorithm>
#include <cctype>

namespace DefaultNamespace
{

void WorldProgressView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "progressView", progressView);
    Engine::Field(visitor, "worldStart", worldStart);
    Engine::Field(visitor, "worldEnd", worldEnd);
    Engine::Field(visitor, "worldStartText", worldStartText);
    Engine::Field(visitor, "worldEndText", worldEndText);
    Engine::Field(visitor, "countText", countText);
}

void WorldProgressView::Inject(Engine::Injection& injection)
{
    injection.Optional(settings);
    injection.Optional(worldController);
    injection.Optional(localization);
    injection.Optional(resources);
    injection.Optional(tweens);
}

void WorldProgressView::Awake()
{
    if (localization)
        mLanguage = localization->Changed.Subscribe(
            [this]
            {
                // A null icon limits this to the name; the sprites do not depend on the language
                // here.
                ShowWorld(mShownIndex, nullptr, worldStartText.Get());
                ShowWorld(mShownIndex + 1, nullptr, worldEndText.Get());
            });
}

// Without a controller a world counts as one level. The result is thus at least 1, which the
// divisions below rely on.
int WorldProgressView::InWorld() const
{
    // The controller never reports fewer than one level per world.
    return worldController ? std::max(1, worldController->LevelsInCurrentWorld()) : 1;
}

int WorldProgressView::Completed() const
{
    // Clamped so that the fraction stays between 0 and 1: a count of 7 in a world of 5 levels
    // gives 5.
    return worldController ? std::clamp(worldController->LevelsCompletedSinceNewWorld(), 0, InWorld()) : 0;
}

float WorldProgressView::GetCurrentProgress() const
{
    return static_cast<float>(Completed()) / static_cast<float>(InWorld());
}

float WorldProgressView::GetPreviousProgress() const
{
    // One level back, but not below 0. With 3 of 5 done this gives 0.4 against a current 0.6; with
    // 0 of 5 both are 0 and the bar stays put.
    return static_cast<float>(std::max(Completed() - 1, 0)) / static_cast<float>(InWorld());
}

void WorldProgressView::ShowCount(int completed)
{
    if (countText)
        countText->SetText(std::to_string(completed) + "/" + std::to_string(InWorld()));
}

void WorldProgressView::SetTo(float progress)
{
    if (progressView)
        progressView->UpdateProgress(progress, true, false).Done("WorldProgressView");
}

void WorldProgressView::SetToCurrent(bool ignoreMinimum)
{
    ShowCount(Completed());
    if (progressView)
        progressView->UpdateProgress(GetCurrentProgress(), true, ignoreMinimum).Done("WorldProgressView");
}

void WorldProgressView::SetToLast(bool ignoreMinimum)
{
    // Uses the same floor at 0 as GetPreviousProgress, so text and bar match.
    ShowCount(std::max(Completed() - 1, 0));
    if (progressView)
        progressView->UpdateProgress(GetPreviousProgress(), true, ignoreMinimum).Done("WorldProgressView");
}

Engine::Promise<> WorldProgressView::UpdateTo(float endProgress)
{
    if (!progressView)
        return Engine::Resolved();
    // Only a full bar changes the count; for a smaller target the text stays as it was.
    if (endProgress >= 1.0f && countText)
        countText->SetText(std::to_string(InWorld()) + "/" + std::to_string(InWorld()));
    return progressView->UpdateProgress(endProgress, false, false);
}

Engine::Promise<> WorldProgressView::UpdateFromTo(float start, float end)
{
    if (!progressView)
        return Engine::Resolved();
    // The instant jump has to come first, so that the animated update runs from the start value.
    progressView->UpdateProgress(start, true, true).Done("WorldProgressView");
    return progressView->UpdateProgress(end, false, false);
}

Engine::Promise<> WorldProgressView::UpdateToCurrent()
{
    // The text takes the new count at once while the bar is still on its way: 3/5 is already shown
    // as the bar goes from 0.4 to 0.6.
    ShowCount(Completed());
    return UpdateFromTo(GetPreviousProgress(), GetCurrentProgress());
}

std::string WorldProgressView::IconPath(const std::string& title)
{
    std::string lower = title;
    // The parameter is unsigned because std::tolower is undefined for negative values, which a
    // plain char can give for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return cIconPrefix + lower;
}

void WorldProgressView::ShowWorld(int worldIndex, Engine::UiImage* icon, Engine::Text* name)
{
    if (!settings)
        return;
    const Game::Scripts::World::WorldStylingModel& style =
        Game::Scripts::World::WorldController::StyleOf(*settings, worldIndex);
    if (name)
        name->SetText(localization ? localization->Translate("Worlds/" + style.title) : style.title);
    if (icon && resources)
    {
        std::string error;
        const std::string path = IconPath(style.title);
        std::shared_ptr<Engine::Sprite> sprite = Engine::SpriteAtlas::LoadSprite(*resources, path, error);
        // A world without its own icon gets the fallback; if that does not load either, the image
        // keeps its present sprite.
        if (sprite)
            icon->SetSprite(sprite, path);
        else if ((sprite = Engine::SpriteAtlas::LoadSprite(*resources, cFallbackIcon, error)))
            icon->SetSprite(sprite, cFallbackIcon);
    }
}

void WorldProgressView::UpdateIconsAndLabels()
{
    const int index = worldController ? worldController->WorldIndex() : 0;
    mShownIndex = index;
    ShowWorld(index, worldStart.Get(), worldStartText.Get());
    ShowWorld(index + 1, worldEnd.Get(), worldEndText.Get());
}

// Grows and fades a copy of the end icon over the original, which stays unchanged. With no icon or
// tween manager the promise is resolved at once.
Engine::Promise<> WorldProgressView::PlayContinueAnimation()
{
    Engine::UiImage* icon = worldEnd.Get();
    if (!icon || !tweens)
        return Engine::Resolved();
    Engine::GameObject* made = GetWorld().Instantiate(icon->Owner(), &GetTransform());
    if (!made)
        return Engine::Resolved();
    Engine::GameObject& copy = *made;
    copy.GetTransform().SetAsLastSibling();
    copy.GetTransform().SetPosition(icon->GetTransform().Position());
    // The copy hangs under this object and not under the icon's parent, so the icon's world scale
    // is divided by this object's. A scale of 3 under a parent of 2 gives 1.5, and the copy starts
    // at the icon's size.
    const glm::vec3 scale = icon->GetTransform().LossyScale() / GetTransform().LossyScale();
    copy.GetTransform().SetLocalScale(scale);
    Engine::TweenLocalScale(*tweens, copy.GetTransform(), scale * cContinueScale, cContinueDuration)
        .SetEase(Engine::EEase::OutExpo);
    if (Engine::UiImage* image = copy.GetComponent<Engine::UiImage>())
        Engine::TweenAlpha(*tweens, *image, 0.0f, cContinueDuration).SetLink(Engine::ObjectTarget(*image));
    Engine::Ref<Engine::GameObject> held(&copy);
    // The wait is as long as the tweens, so the copy is destroyed when they are due to end. The
    // Ref covers a copy that has gone before then.
    return PromiseTools::Duration(*this, cContinueDuration, true)
        .Then(
            [held]
            {
                if (Engine::GameObject* object = held.Get())
                    object->GetWorld().Destroy(*object);
            });
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::WorldProgressView);
