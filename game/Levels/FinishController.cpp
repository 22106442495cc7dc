/*
 * Wins the level once when the living player enters the trigger, drives the chest's presentation,
 * and pays out gem bursts. SpawnCurrency books its amount as a shared debt and starts a routine
 * that throws gems, waits, then collects them; each credited gem takes one off the debt through a
 * callback. SettleOwedGems pays whatever debt is left as one sum and raises a settlement counter.
 * A running burst compares that counter with the value it started with, and stops throwing and
 * collecting once they differ.
 */
#include "game/Levels/FinishController.h"

#include "game/Currency/CurrencyController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/PlayerController.h"
#include "game/Presentation/TextHintEffect.h"
#include "game/Screens/TutorialView.h"
#include "game/Session/Settings.h"
#include "library/LevelManagement/Model/AbstractLevel.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(FinishController);

namespace
{
using DefaultNamespace::Game::Scripts::GemController;
using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;
} // namespace

// Lists the authored references and tuning values. The flags, counters and gem list of a running
// level are left out, so they start from their defaults.
void FinishController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "triggerSphere", triggerSphere);
    Engine::Field(visitor, "confetti", confetti);
    Engine::Field(visitor, "animator", animator);
    Engine::Field(visitor, "textHint", textHint);
    Engine::Field(visitor, "spawnCurrencyPosition", spawnCurrencyPosition);
    Engine::Field(visitor, "gems", gems);
    Engine::Field(visitor, "effect", effect);
    Engine::Field(visitor, "view", view);
    Engine::Field(visitor, "tutorialView", tutorialView);
    Engine::Field(visitor, "gemsShrinkPunchCount", gemsShrinkPunchCount);
    Engine::Field(visitor, "gemsShrinkValueMin", gemsShrinkValueMin);
    Engine::Field(visitor, "gemsShrinkValueMax", gemsShrinkValueMax);
    Engine::Field(visitor, "effectShrinkValueMin", effectShrinkValueMin);
    Engine::Field(visitor, "effectShrinkValueMax", effectShrinkValueMax);
    Engine::Field(visitor, "shrinkCurve", shrinkCurve);
}

// Haptics, tweens and currency are requested as optional, so the code that uses them has to keep
// its null checks.
void FinishController::Inject(Engine::Injection& injection)
{
    injection.Get(levelController);
    injection.Get(settings);
    injection.Get(gemControllerFactory);
    injection.Optional(feedbackController);
    injection.Optional(tweens);
    injection.Optional(currencyController);
}

void FinishController::Awake()
{
    // An authored reference wins; otherwise the sphere on this object is used, and the reference
    // stays unset if there is none.
    if (!triggerSphere.IsValid())
        triggerSphere = Engine::Ref<Engine::SphereCollider>(Owner().GetComponent<Engine::SphereCollider>());
}

void FinishController::OnDisable()
{
    // Hidden or unloading: the burst's routine may never run its end.
    SettleOwedGems();
}

// For example, with 10 gems booked and 4 credited, the other 6 are paid here in one award, whether
// they are in the air or not yet thrown. Raising the counter first tells suspended bursts that
// their gems are already accounted for.
void FinishController::SettleOwedGems()
{
    *settlements += 1;
    const int owed = *owedGems;
    *owedGems = 0;
    // Withdraw drops the gem's callback and marks it consumed, so a gem covered by the lump sum
    // can't be credited a second time by a touch or a landing. Gems already consumed have lowered
    // the debt themselves and are skipped.
    for (const Engine::Ref<GemController>& ref : *inFlight)
        if (GemController* gem = ref.Get(); gem && !gem->IsConsumed())
            gem->Withdraw();
    inFlight->clear();
    if (owed > 0 && currencyController)
        currencyController->AwardCurrencyForGems(owed);
}

void FinishController::OnTriggerEnter(Engine::Collider& other)
{
    // Only the living player wins: an opponent walking in, or the player's
    // ragdoll rolling in after a death, must not end the level as a win.
    auto* player = dynamic_cast<HumanPlayerController*>(PlayerController::GetFromCollider(&other));
    // The cast gives null both for a collider without a player and for any other kind of player,
    // so one test covers both.
    if (player && !player->IsDead())
        TryFinish();
}

// The flag is set before the level is told, so a call that comes back here during FinishLevel
// returns at once. It stays set even when there is no level to notify.
void FinishController::TryFinish()
{
    if (*finished)
        return;
    *finished = true;
    if (auto* level = levelController.Get())
        level->FinishLevel(true);
}

void FinishController::HideTutorial()
{
    if (TutorialView* tutorial = tutorialView.Get())
        tutorial->Finish();
}

void FinishController::PlayOpen()
{
    if (*isOpen)
        return;
    *isOpen = true;
    if (Engine::Animator* chest = animator.Get())
        chest->SetTrigger("open");
}

void FinishController::ShowTextHint(bool value)
{
    if (Assets::Game::Scripts::UI::TextHintEffect* hint = textHint.Get())
        hint->Activate(value);
}

void FinishController::PlayConfetti()
{
    if (Engine::ParticleSystem* particles = confetti.Get())
        particles->Play();
}

void FinishController::PlayPunch()
{
    *punchCount += 1;
    // A count authored as 0 would divide by zero: one punch empties the pile.
    const int punches = std::max(1, gemsShrinkPunchCount);
    // With the default values and the linear curve, punch 3 of 15 gives a = 0.2: the pile's height
    // becomes 1 - 0.9 * 0.2 = 0.82 and the glow's scale 1 - 0.7 * 0.2 = 0.86. At punch 15 they
    // reach 0.1 and 0.3.
    const float a = shrinkCurve.Evaluate(static_cast<float>(*punchCount) / static_cast<float>(punches));
    if (Engine::Transform* pile = gems ? &gems->GetTransform() : nullptr)
    {
        // Height alone changes, so the pile sinks while keeping its authored width and depth.
        glm::vec3 scale = pile->LocalScale();
        scale.y = gemsShrinkValueMin + (gemsShrinkValueMax - gemsShrinkValueMin) * a;
        pile->SetLocalScale(scale);
    }
    if (Engine::Transform* glow = effect ? &effect->GetTransform() : nullptr)
        glow->SetLocalScale(
            glm::vec3(effectShrinkValueMin + (effectShrinkValueMax - effectShrinkValueMin) * a));

    Engine::Transform* body = view ? &view->GetTransform() : nullptr;
    if (!body || !tweens)
        return;
    // The shake lasts 0.35 s, and the next punch may come sooner. The old tweens must go first, or
    // two sequences would write the same position and rotation.
    tweens->KillTweensOf(body, false);
    const glm::vec3 euler = body->LocalEulerAngles();
    const float r = Engine::Random::Global().Range(-10.0f, 10.0f);
    // The body hops up 0.25 while tilting by r, then returns to local position zero and tilt zero,
    // keeping its y and z angles. The view must therefore rest at its parent's origin; an authored
    // offset would be lost after the first punch.
    Engine::Sequence shake = tweens->CreateSequence();
    shake.Append(Engine::TweenLocalPosition(*tweens, *body, {0.0f, 0.25f, 0.0f}, 0.1f))
        .Join(Engine::TweenLocalEulerAngles(*tweens, *body, {r, euler.y, euler.z}, 0.1f))
        .Append(Engine::TweenLocalPosition(*tweens, *body, glm::vec3(0.0f), 0.25f))
        .Join(Engine::TweenLocalEulerAngles(*tweens, *body, {0.0f, euler.y, euler.z}, 0.25f))
        .SetLink(Engine::ObjectTarget(body->Owner(), body));
}

// The whole amount is booked before the routine starts, so a settlement at any later moment also
// covers gems not yet thrown. A negative amount books nothing and throws nothing.
Engine::Promise<> FinishController::SpawnCurrency(int amount)
{
    Engine::Promise<> done;
    *owedGems += std::max(0, amount);
    GetWorld().Routines().StartIgnoringActivation(Id(), SpawnRoutine(amount, done));
    return done;
}

Engine::Routine FinishController::SpawnRoutine(int amount, Engine::Promise<> done)
{
    // Remembered for the life of this burst. It is compared again after each wait, because the
    // chest may have been settled while the routine was suspended.
    const int settlement = *settlements;
    *runningBursts += 1;
    // Gems can outlive the chest, so their callbacks hold this reference instead of a raw pointer
    // and do nothing once it no longer resolves.
    Engine::Ref<FinishController> self(this);
    for (int i = 0; i < amount && *settlements == settlement; ++i)
    {
        Engine::Transform* spawn =
            spawnCurrencyPosition ? &spawnCurrencyPosition->GetTransform() : &GetTransform();
        const float degrees = static_cast<float>(Engine::Random::Global().Range(-10, 10));
        // Turns the spawn point's forward direction around its up axis by a few random degrees
        // either way, which fans the gems out sideways.
        const glm::vec3 direction =
            glm::angleAxis(glm::radians(degrees), glm::normalize(spawn->Up())) * spawn->Forward();
        // The factory takes the resulting vector as a velocity, so this value acts as the launch
        // speed.
        const float force = settings ? settings->finishGemForce : 0.0f;
        if (gemControllerFactory)
            if (Engine::Ref<GemController> gem =
                    gemControllerFactory->Create(spawn->Position(), glm::normalize(direction) * force);
                gem.IsValid())
            {
                // The check for a positive debt keeps the count from dropping below zero if a
                // credit arrives after the debt was cleared.
                gem->SetOnCredited(
                    [self]
                    {
                        if (FinishController* finish = self.Get(); finish && *finish->owedGems > 0)
                            *finish->owedGems -= 1;
                    });
                inFlight->push_back(gem);
            }
        if (auto* haptics = feedbackController.Get())
            haptics->Feedback(*this, Engine::EHapticKind::LightImpact, FeedbackTypes::CurrencySpawn);
        co_await Engine::WaitSeconds(cSpawnInterval);
    }
    if (*settlements == settlement)
        co_await Engine::WaitSeconds(cBurstSettleDuration);
    while (*settlements == settlement && !inFlight->empty())
    {
        // Collected meanwhile (touched, landed) or gone with a fall out of
        // the level: nothing left to collect here.
        const Engine::Ref<GemController> ref = inFlight->front();
        // Removed before the wait below, so overlapping bursts can draw from the same list without
        // both taking this gem.
        inFlight->erase(inFlight->begin());
        GemController* gem = ref.Get();
        if (!gem || gem->IsConsumed() || gem->IsDestroyPending())
            continue;
        gem->TryConsume();
        co_await Engine::WaitSeconds(cSpawnInterval);
    }
    // What is still owed once the last burst is over (a gem that could not
    // be made, one that fell out of the level) is paid now rather than lost.
    *runningBursts -= 1;
    // The debt is shared, so the last running burst settles it. An earlier one doing so would
    // withdraw gems another burst still has in the air.
    if (*settlements == settlement && *runningBursts == 0)
        SettleOwedGems();
    // Also reached when a settlement cut the burst short, so a caller waiting on the promise is
    // released in that case too.
    done.Resolve();
}

} // namespace DefaultNamespace
