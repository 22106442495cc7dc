#pragma once

#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class TweenManager;
}

namespace LibraryOrlix::Miscellaneous::View
{

// A pulsing attention mark (the upgrade button's "you can afford this").
// Its owner sets Show; the mark reacts to the value it finds at the next
// frame — pops in big, settles, and pulses for as long as it shows, or
// shrinks away. Hidden it has no size.
//
// Dependencies: Engine::TweenManager (required). Main thread only.
class ExclamationMarkView final : public Engine::Component
{
    VL_COMPONENT(ExclamationMarkView)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;
    static constexpr float cPopScale = 3.0f;
    static constexpr float cPopDuration = 0.2f;
    static constexpr float cPopHold = 0.15f;
    static constexpr float cSettleDuration = 0.2f;
    static constexpr float cPulseScale = 1.5f;
    static constexpr float cPulseDuration = 0.5f;
    static constexpr float cHideDuration = 0.1f;

    void Inject(Engine::Injection& injection) override;

    bool Show() const { return show; }
    void SetShow(bool value) { show = value; }
    bool IsShowing() const { return *isShowing; }
    const glm::vec3& ExclamationDefaultScale() const { return *exclamationDefaultScale; }

    void ToggleExclamation(bool visible);

protected:
    void Awake() override;
    void Update() override;

private:
    void KillTweens();

    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::RuntimeOnly<bool, false> show;
    Engine::RuntimeOnly<bool, false> isShowing;
    Engine::RuntimeOnly<glm::vec3> exclamationDefaultScale;
    Engine::RuntimeOnly<Engine::Sequence> exclamationSequence;
    Engine::RuntimeOnly<Engine::Tween> exclamationTween;
};

} // namespace LibraryOrlix::Miscellaneous::View
