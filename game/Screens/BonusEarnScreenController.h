#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class RectTransform;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{

class BonusCurrencyView;

// The bonus amount earned by the fever: shown from 0 at its place at the
// top when the bonus starts, counting up as the bonus coins land on it;
// before the level-won screen the game flow moves it to the middle.
class BonusEarnScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(BonusEarnScreenController)

public:
    static constexpr float cToMiddleDuration = 0.5f;

    Engine::Ref<BonusCurrencyView> bonusCurrencyView;
    Engine::Ref<Engine::RectTransform> bonusTargetPosition;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;

    // The amount display's authored place, read when the screen is made.
    void Initialize();
    const glm::vec3& DefaultPosition() const { return defaultPosition; }
    void ResetCurrencyToTop();
    // Resolves when the amount stands in the middle (at once when there is
    // nothing to move).
    Engine::Promise<> AnimateCurrencyToMiddle();

private:
    Engine::RectTransform* AmountRect() const;

    std::shared_ptr<Engine::TweenManager> tweens;
    glm::vec3 defaultPosition{0.0f};
    bool hasDefaultPosition = false;
    Engine::Tween move;
};

} // namespace DefaultNamespace
