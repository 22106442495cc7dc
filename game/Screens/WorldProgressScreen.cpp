#include "game/Screens/WorldProgressScreen.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"
#include "game/World/WorldController.h"
#include "library/Miscellaneous/PromiseTools.h"

#include <algorithm>
#include <string>

namespace DefaultNamespace
{

void WorldProgressScreen::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "progressFill", progressFill);
    Engine::Field(visitor, "progressText", progressText);
    Engine::Field(visitor, "showDuration", showDuration);
}

void WorldProgressScreen::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(tweens);
    injection.Optional(worldController);
}

float WorldProgressScreen::ShownProgress() const
{
    return progressFill ? progressFill->FillAmount() : 0.0f;
}

Engine::Promise<> WorldProgressScreen::OnPreToggle(bool toggle, bool instantly)
{
    if (toggle && worldController)
    {
        const int inWorld = worldController->LevelsInCurrentWorld();
        const int done = std::clamp(worldController->LevelsCompletedSinceNewWorld(), 0, inWorld);
        if (progressFill)
            progressFill->SetFillAmount(static_cast<float>(std::max(0, done - 1)) /
                                        static_cast<float>(inWorld));
        if (progressText)
            progressText->SetText(std::to_string(done) + "/" + std::to_string(inWorld));
    }
    return ScreenController::OnPreToggle(toggle, instantly);
}

Engine::Promise<> WorldProgressScreen::OnPostToggle(bool toggle, bool instantly)
{
    Engine::Promise<> base = ScreenController::OnPostToggle(toggle, instantly);
    if (!toggle || instantly || !worldController)
        return base;
    // The bar fills up to the level just won, then the show holds a moment.
    const int inWorld = worldController->LevelsInCurrentWorld();
    const int done = std::clamp(worldController->LevelsCompletedSinceNewWorld(), 0, inWorld);
    if (Engine::UiImage* fill = progressFill.Get(); fill && tweens)
        tweens
            ->To<float>([fill] { return fill->FillAmount(); },
                        [fill](const float& a) { fill->SetFillAmount(a); },
                        static_cast<float>(done) / static_cast<float>(inWorld), 0.5f)
            .SetUnscaled()
            .SetLink(Engine::ObjectTarget(*fill));
    return base.Then([this] { return PromiseTools::Duration(*this, showDuration, false); });
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::WorldProgressScreen);
