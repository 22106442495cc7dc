#include "game/Screens/GameplayScreenController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace DefaultNamespace
{

void GameplayScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "levelText", levelText);
    Engine::Field(visitor, "feverBar", feverBar);
    Engine::Field(visitor, "feverFillImage", feverFillImage);
}

void GameplayScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(tweens);
    injection.Optional(levels);
}

Engine::Promise<> GameplayScreenController::OnPreToggle(bool toggle, bool instantly)
{
    if (toggle && levelText && levels)
        levelText->SetToken("CURRENT_LEVEL", std::to_string(levels->LevelProgression()));
    if (toggle)
        OnFeverChanged(0.0f);
    return ScreenController::OnPreToggle(toggle, instantly);
}

void GameplayScreenController::OnFeverChanged(float value)
{
    mFever = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (feverFillImage)
        feverFillImage->SetFillAmount(mFever);
}

Engine::Promise<> GameplayScreenController::ShakeFeverBar()
{
    Engine::GameObject* bar = feverBar.Get();
    if (!bar || !bar->IsActiveInHierarchy() || !tweens)
        return Engine::Resolved();
    Engine::Transform& t = bar->GetTransform();
    const glm::vec3 rest = t.LocalScale();
    Engine::Promise<> done;
    Engine::Sequence s = tweens->CreateSequence();
    s.Append(Engine::TweenLocalScale(*tweens, t, rest * 1.25f, 0.12f).SetEase(Engine::EEase::OutQuad))
        .Append(Engine::TweenLocalScale(*tweens, t, rest, 0.18f).SetEase(Engine::EEase::OutBounce))
        .SetUnscaled()
        .OnComplete([done]() mutable { done.Resolve(); })
        // Killed with its bar (the screen destroyed mid-pulse): the end
        // sequence waiting on it goes on.
        .OnKill(
            [done]() mutable
            {
                if (done.IsPending())
                    done.Resolve();
            });
    return done;
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::GameplayScreenController);
