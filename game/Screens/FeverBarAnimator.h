#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string_view>

namespace Engine
{
class RectTransform;
class TweenManager;
class UiImage;
} // namespace Engine

namespace DefaultNamespace
{

// The fever bar's moods, driven by the HUD through named triggers the way
// an animator state machine would be: "complete" (a pop and a glow when the
// bar fills during play), "completeInstantly" (the same glow without the
// pop, for a screen coming back with a full bar), "reject" (a shake, over
// within half a second), "quickPound" (a beat while the bonus runs) and
// "stop" (back to rest). Runs on real time: the level's end may be slowed.
class FeverBarAnimator final : public Engine::Component
{
    VL_COMPONENT(FeverBarAnimator)

public:
    enum class EState
    {
        Idle,
        Complete,
        CompletedInstant,
        Reject,
        QuickPound,
    };

    static constexpr float cRejectDuration = 0.45f;
    static constexpr float cPoundPeriod = 0.16f;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // The bar that pops, shakes and beats; its glow (faded in when full).
    Engine::Ref<Engine::RectTransform> bar;
    Engine::Ref<Engine::UiImage> glow;

    // Unknown names are ignored, as an animator ignores a trigger it has no
    // transition for.
    void SetTrigger(std::string_view trigger);
    EState State() const { return state; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void KillAll();
    void Rest();
    void GlowOn(bool animated);

    std::shared_ptr<Engine::TweenManager> tweens;
    EState state = EState::Idle;
    glm::vec3 restScale{1.0f};
    glm::vec2 restPosition{0.0f};
    bool hasRest = false;
    Engine::Sequence motion;
    Engine::Tween glowPulse;
};

} // namespace DefaultNamespace
