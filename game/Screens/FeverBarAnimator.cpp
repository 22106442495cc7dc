/*
 * Turns named triggers into motion on the fever bar and a breathing light on its glow. Awake
 * records the bar's starting scale and position, and SetTrigger ends the running motion and puts
 * the bar back to those values before it starts another. Motion and glow are held in separate
 * handles, so a shake or a beat leaves a lit glow breathing. The state follows the last known
 * trigger, not the motion: it stays Reject after the shake has ended, until another trigger or a
 * disable changes it.
 */
#include "game/Screens/FeverBarAnimator.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiImage.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(FeverBarAnimator);

namespace
{
constexpr float cPopScale = 1.18f;
constexpr float cPoundScale = 1.08f;
constexpr float cShakeOffset = 14.0f;
constexpr float cGlowLow = 0.55f;
} // namespace

void FeverBarAnimator::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "bar", bar);
    Engine::Field(visitor, "glow", glow);
}

void FeverBarAnimator::Inject(Engine::Injection& injection)
{
    injection.Optional(tweens);
}

void FeverBarAnimator::Awake()
{
    if (Engine::RectTransform* rect = bar.Get())
    {
        restScale = rect->GetTransform().LocalScale();
        restPosition = rect->AnchoredPosition();
        // Rest writes nothing until this is set. Otherwise a trigger that came before Awake would
        // force the bar to the field defaults, scale 1 and position 0.
        hasRest = true;
    }
    if (Engine::UiImage* light = glow.Get())
        light->SetAlpha(0.0f);
}

void FeverBarAnimator::OnDisable()
{
    // A hidden HUD keeps no loop running; it comes back at rest.
    KillAll();
    // Comes after the kill, since a tween still alive could write over the rest pose.
    Rest();
    state = EState::Idle;
}

void FeverBarAnimator::KillAll()
{
    motion.Kill();
    glowPulse.Kill();
}

void FeverBarAnimator::Rest()
{
    if (Engine::RectTransform* rect = bar.Get(); rect && hasRest)
    {
        rect->GetTransform().SetLocalScale(restScale);
        rect->SetAnchoredPosition(restPosition);
    }
}

void FeverBarAnimator::GlowOn(bool animated)
{
    Engine::UiImage* light = glow.Get();
    if (!light || !tweens)
        return;
    // Two pulses must not drive the same alpha, so the old one ends before a new one is stored.
    glowPulse.Kill();
    if (!animated)
        light->SetAlpha(1.0f);
    // A slow breath rather than a steady light: the full bar asks to be
    // noticed without flashing.
    glowPulse = Engine::TweenAlpha(*tweens, *light, cGlowLow, 0.6f)
                    .SetEase(Engine::EEase::InOutSine)
                    .SetLoops(-1, Engine::ELoop::Yoyo)
                    .SetDelay(animated ? 0.0f : 0.3f)
                    .SetUnscaled();
    if (animated)
        light->SetAlpha(1.0f);
}

void FeverBarAnimator::SetTrigger(std::string_view trigger)
{
    Engine::RectTransform* rect = bar.Get();
    if (trigger == "stop")
    {
        KillAll();
        Rest();
        if (Engine::UiImage* light = glow.Get())
            light->SetAlpha(0.0f);
        state = EState::Idle;
        return;
    }
    // Handled ahead of the check for a bar and tweens because it starts no motion; GlowOn makes
    // its own checks.
    if (trigger == "completeInstantly")
    {
        motion.Kill();
        Rest();
        GlowOn(false);
        state = EState::CompletedInstant;
        return;
    }
    if (!rect || !tweens)
    {
        // Nothing to move: the state still follows, so the HUD's logic reads
        // the same with or without art.
        if (trigger == "complete")
            state = EState::Complete;
        else if (trigger == "reject")
            state = EState::Reject;
        else if (trigger == "quickPound")
            state = EState::QuickPound;
        return;
    }
    Engine::Transform& t = rect->GetTransform();
    if (trigger == "complete")
    {
        // Kill, then Rest: a pop that interrupts a beat starts from the rest scale, not from
        // wherever the beat left the bar.
        motion.Kill();
        Rest();
        motion = tweens->CreateSequence();
        // Up to 1.18 times the rest scale in 0.14 s, then back in 0.3 s; OutBack dips slightly
        // below rest before it settles.
        motion
            .Append(Engine::TweenLocalScale(*tweens, t, restScale * cPopScale, 0.14f)
                        .SetEase(Engine::EEase::OutQuad))
            .Append(Engine::TweenLocalScale(*tweens, t, restScale, 0.3f).SetEase(Engine::EEase::OutBack))
            .SetUnscaled();
        GlowOn(true);
        state = EState::Complete;
    }
    else if (trigger == "reject")
    {
        motion.Kill();
        Rest();
        const float x = restPosition.x;
        // Six equal steps of 0.45 / 6 = 0.075 s. With a rest x of 100 the bar goes to 114, 86,
        // 108.4, 91.6, 103.5 and back to 100, so a finished shake leaves no offset.
        const float step = cRejectDuration / 6.0f;
        motion = tweens->CreateSequence();
        motion.Append(Engine::TweenAnchoredPositionX(*tweens, *rect, x + cShakeOffset, step))
            .Append(Engine::TweenAnchoredPositionX(*tweens, *rect, x - cShakeOffset, step))
            .Append(Engine::TweenAnchoredPositionX(*tweens, *rect, x + cShakeOffset * 0.6f, step))
            .Append(Engine::TweenAnchoredPositionX(*tweens, *rect, x - cShakeOffset * 0.6f, step))
            .Append(Engine::TweenAnchoredPositionX(*tweens, *rect, x + cShakeOffset * 0.25f, step))
            .Append(Engine::TweenAnchoredPositionX(*tweens, *rect, x, step))
            .SetUnscaled();
        state = EState::Reject;
    }
    else if (trigger == "quickPound")
    {
        motion.Kill();
        Rest();
        motion = tweens->CreateSequence();
        // One beat is 0.064 s up and 0.096 s down. It ends at the rest scale it began from, so
        // restarting the loop shows no jump.
        motion
            .Append(Engine::TweenLocalScale(*tweens, t, restScale * cPoundScale, cPoundPeriod * 0.4f)
                        .SetEase(Engine::EEase::OutQuad))
            .Append(Engine::TweenLocalScale(*tweens, t, restScale, cPoundPeriod * 0.6f)
                        .SetEase(Engine::EEase::InQuad))
            .SetLoops(-1, Engine::ELoop::Restart)
            .SetUnscaled();
        state = EState::QuickPound;
    }
}

} // namespace DefaultNamespace
