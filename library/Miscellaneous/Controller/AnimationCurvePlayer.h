#pragma once

#include "engine/container/Container.h"
#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"
#include "library/Miscellaneous/Model/ScaledAnimationCurve.h"

namespace LibraryOrlix::Miscellaneous::Controller
{

// Plays a scaled curve over time and reports each sampled value through
// Tick. The play head advances by x per second of its clock, so a play runs
// through the whole curve in one second whatever x is, and its last report
// is the curve's end value times y. The clock is chosen by Mode: game time
// or real time per rendered frame, or the fixed physics step.
class AnimationCurvePlayer final : public Engine::Component
{
    VL_COMPONENT(AnimationCurvePlayer)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update | Engine::ETick::FixedUpdate;

    enum class Modes
    {
        Scaled = 0,
        Unscaled = 1,
        Fixed = 2,
    };

    // Makes players through the container that injected it (bind it with
    // `container.Bind<AnimationCurvePlayer::Factory>().AsSingle()`): each on a
    // new, otherwise empty scene object owned by that context, injected
    // before it wakes.
    class Factory
    {
        VL_TYPE_NAME(AnimationCurvePlayer::Factory);

    public:
        Factory() = default;
        explicit Factory(Engine::Container& container) : mContainer(&container) {}
        // The context outlives what it injects, so keeping it is safe.
        void Inject(Engine::Injection& in) { mContainer = &in.GetContainer(); }

        // Not yet playing.
        AnimationCurvePlayer& Create(const Model::ScaledAnimationCurve& curve, Modes mode);

    private:
        Engine::Container* mContainer = nullptr;
    };

    AnimationCurvePlayer() = default;

    const Model::ScaledAnimationCurve& ScaledAnimationCurve() const { return scaledAnimationCurve; }
    void SetScaledAnimationCurve(Model::ScaledAnimationCurve curve)
    {
        scaledAnimationCurve = std::move(curve);
    }
    Modes Mode() const { return mode; }
    void SetMode(Modes value) { mode = value; }
    bool IsPlaying() const { return isPlaying; }
    void SetIsPlaying(bool playing) { isPlaying = playing; }
    // The play head, in input units of the curve (0..x).
    float PlayHead() const { return t; }

    // Starts from the beginning and reports the first value at once.
    void Play();
    // Stops; the play head stays where it is.
    void Stop();
    // Advances the play head by x * deltaTime, reports the value, and stops
    // once past the end. With x = 0 the curve has no length: the first tick
    // reports the end value and stops the play.
    void DoTick(float deltaTime);

    // Raised with each sampled value.
    Engine::Event<float> Tick;

    void Reflect(Engine::FieldVisitor& visitor) override;

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    Model::ScaledAnimationCurve scaledAnimationCurve;
    Modes mode = Modes::Scaled;
    // Copies carry the authored curve and mode, never a play in progress.
    Engine::RuntimeOnly<bool> isPlaying;
    Engine::RuntimeOnly<float> t;
};

} // namespace LibraryOrlix::Miscellaneous::Controller

template <>
struct Engine::EnumTraits<LibraryOrlix::Miscellaneous::Controller::AnimationCurvePlayer::Modes>
{
    static EnumNames Names()
    {
        static const char* const cNames[] = {"Scaled", "Unscaled", "Fixed"};
        return {cNames, 3};
    }
};
