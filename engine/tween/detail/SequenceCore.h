#pragma once

#include "engine/tween/detail/TweenCore.h"

#include <memory>
#include <vector>

namespace Engine::Detail
{

// A timeline of nested tweens and callbacks. Its own time runs linearly by
// default (see cDefaultEase); nested tweens keep their easing, delay and
// finite loops. A nested tween begins (reads its start value) when the
// sequence first reaches it, so consecutive steps on one value chain
// naturally. Steps are visited in order of their start time, and in
// insertion order among equal starts (reversed when playing backwards).
class SequenceCore final : public TweenCore
{
public:
    SequenceCore();

    // Each returns false (and adds nothing) once the sequence has begun.
    bool Insert(float at, std::unique_ptr<TweenCore> tween);
    bool InsertCallback(float at, TweenCallback callback);
    bool AppendInterval(float seconds);
    bool PrependInterval(float seconds);

    // Where Join places its step: the start of the last step added.
    float LastStart() const { return mLastStart; }
    // Length of the timeline so far (the end of its last step or interval).
    float TimelineLength() const { return duration; }

    void FireKilled() override;

protected:
    void Seek(float from, float to, std::uint8_t flags) override;

private:
    struct Step
    {
        float start = 0.0f;
        std::unique_ptr<TweenCore> tween;
        TweenCallback callback;
    };

    bool CanEdit() const;
    void MoveStep(Step& step, float to, bool silent);
    void PassInstantStep(Step& step, float from, float to, bool includeFrom, bool silent);
    float Map(float local) const;

    std::vector<Step> mSteps;
    float mLastStart = 0.0f;
};

} // namespace Engine::Detail
