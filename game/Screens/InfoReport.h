#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine
{
class CanvasGroup;
class Text;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{

// One kill-extra popup of the HUD ("无声击杀+2"): it pops in, rises to `pos`
// and fades out, then hands itself back to its pool through `finished`.
// Its tweens run on game time, with the action they report.
class InfoReport final : public Engine::Component
{
    VL_COMPONENT(InfoReport)

public:
    static constexpr float cFadeDuration = 2.0f;
    static constexpr float cRiseDuration = 1.5f;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    Engine::Ref<Engine::CanvasGroup> cg;
    Engine::Ref<Engine::Text> reportMsg;
    // The local height the popup floats up to.
    float pos = 400.0f;

    // Starts the popup from where it stands; `finished` runs once, when it
    // has faded out (not if it is destroyed first).
    void Init(const std::string& text, std::function<void(InfoReport&)> finished);
    bool IsPlaying() const { return playing; }
    // Ends the show at once without calling back (the HUD is leaving).
    void Stop();

private:
    void Done();

    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Tween fade;
    Engine::Tween rise;
    Engine::Tween pop;
    std::function<void(InfoReport&)> onFinished;
    bool playing = false;
};

} // namespace DefaultNamespace
