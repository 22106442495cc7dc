/*
 * Plays one report popup and tells its owner when it is over. Init starts the pop, rise and fade
 * together, and the last to end calls Done, which hands the popup back once. Stop cuts the show
 * short without that call.
 */
#include "game/Screens/InfoReport.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/text/Text.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(InfoReport);

namespace
{
constexpr float cPopDuration = 0.22f;
constexpr float cPopFrom = 0.6f;
} // namespace

void InfoReport::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "cg", cg);
    Engine::Field(visitor, "reportMsg", reportMsg);
    Engine::Field(visitor, "pos", pos);
}

void InfoReport::Inject(Engine::Injection& injection)
{
    injection.Optional(tweens);
}

void InfoReport::Init(const std::string& text, std::function<void(InfoReport&)> finished)
{
    // Must come before the new callback is stored, because Stop clears it along with any tweens
    // left from an earlier show.
    Stop();
    onFinished = std::move(finished);
    playing = true;
    if (Engine::Text* label = reportMsg.Get())
        label->SetText(text);
    Engine::CanvasGroup* group = cg.Get();
    if (group)
        group->SetAlpha(1.0f);
    Engine::Transform& t = GetTransform();
    if (!tweens)
    {
        // With no tweens the callback runs inside Init, before the caller gets control back.
        Done();
        return;
    }
    t.SetLocalScale(glm::vec3(cPopFrom));
    pop = Engine::TweenLocalScale(*tweens, t, 1.0f, cPopDuration).SetEase(Engine::EEase::OutBack);
    rise = Engine::TweenLocalPositionY(*tweens, t, pos, cRiseDuration).SetEase(Engine::EEase::Linear);
    // The popup goes back to the pool once it is out of sight: the rise
    // ends while the fade still shows three quarters of it.
    Engine::Ref<InfoReport> self(this);
    auto done = [self]
    {
        if (self)
            self->Done();
    };
    if (group)
        fade = Engine::TweenAlpha(*tweens, *group, 0.0f, cFadeDuration)
                   .SetEase(Engine::EEase::InQuint)
                   .OnComplete(done);
    else
        rise.OnComplete(done);
}

void InfoReport::Stop()
{
    playing = false;
    onFinished = nullptr;
    fade.Kill();
    rise.Kill();
    pop.Kill();
}

void InfoReport::Done()
{
    if (!playing)
        return;
    playing = false;
    // Moved out first, so a callback that calls Init again can store a new one without it being
    // wiped here.
    auto finished = std::move(onFinished);
    onFinished = nullptr;
    if (finished)
        finished(*this);
}

} // namespace DefaultNamespace
