/*
 * Creates curve players and moves their play head. Play, Update and FixedUpdate all go through
 * DoTick, which advances the head, reports the sample and decides when to stop.
 */
#include "library/Miscellaneous/Controller/AnimationCurvePlayer.h"

#include "engine/core/Assert.h"
#include "engine/scene/GameObject.h"

namespace LibraryOrlix::Miscellaneous::Controller
{

AnimationCurvePlayer& AnimationCurvePlayer::Factory::Create(const Model::ScaledAnimationCurve& curve,
                                                            Modes mode)
{
    if (!mContainer)
        Engine::FailHard("AnimationCurvePlayer::Factory was never injected: bind it in a container");
    AnimationCurvePlayer* player =
        mContainer->NewComponentOnNewObject<AnimationCurvePlayer>(AnimationCurvePlayer::StaticTypeName());
    if (!player)
        Engine::FailHard("AnimationCurvePlayer::Factory could not add the player to its new object");
    player->SetScaledAnimationCurve(curve);
    player->SetMode(mode);
    return *player;
}

void AnimationCurvePlayer::Play()
{
    // Set before DoTick, because with x = 0 that first tick already ends the play and clears the
    // flag again.
    isPlaying = true;
    t = 0.0f;
    DoTick(0.0f);
}

void AnimationCurvePlayer::Stop()
{
    isPlaying = false;
}

void AnimationCurvePlayer::DoTick(float deltaTime)
{
    const float x = scaledAnimationCurve.X();
    t += x * deltaTime;
    // The report comes before the end test, so the sample past the end still goes out. That test
    // is strict: with x = 2 and steps of 0.25 s, t is 2.0 after four steps and the play stops on
    // the fifth, at 2.5.
    if (Tick.SubscriberCount() > 0)
        Tick.Invoke(scaledAnimationCurve.Evaluate(t));
    // Without the x = 0 case the play head would never pass x and the
    // player would tick forever.
    if (t > x || x == 0.0f)
        isPlaying = false;
}

void AnimationCurvePlayer::Update()
{
    if (!isPlaying)
        return;
    const Engine::Time& time = GetWorld().GetTime();
    // Fixed mode matches neither branch, so the head is not advanced twice.
    if (mode == Modes::Scaled)
        DoTick(time.DeltaTime());
    else if (mode == Modes::Unscaled)
        DoTick(time.UnscaledDeltaTime());
}

void AnimationCurvePlayer::FixedUpdate()
{
    if (isPlaying && mode == Modes::Fixed)
        DoTick(GetWorld().GetTime().FixedDeltaTime());
}

void AnimationCurvePlayer::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Component::Reflect(visitor);
    Engine::Field(visitor, "ScaledAnimationCurve", scaledAnimationCurve);
    Engine::Field(visitor, "Mode", mode);
}

} // namespace LibraryOrlix::Miscellaneous::Controller
