#pragma once

#include "engine/tween/Tween.h"

#include <functional>

namespace Engine
{

// A handle to a sequence: a timeline of tweens, intervals and callbacks that
// plays as one tween (loops, delay, unscaled time, callbacks and Kill act on
// the whole). Build it right after TweenManager::CreateSequence, before the
// next update; once it plays it is locked and additions are refused.
//
// A tween put into a sequence belongs to it: its handle becomes invalid, and
// it must not have begun playing (put it in right after creating it). Tweens
// with endless loops cannot go into a sequence.
//     Sequence s = tweens.CreateSequence();
//     s.Append(tweens.To(...)).Join(tweens.To(...)).AppendInterval(0.05f)
//         .AppendCallback([] { ... });
class Sequence : public BasicTween<Sequence>
{
public:
    Sequence() = default;

    operator Tween() const { return Tween(mId); }

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the last step added (tween, callback or interval), so
    // it runs together with it.
    Sequence& Join(const Tween& tween);
    // At `time` seconds from the start; the timeline grows if needed.
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Shifts everything added so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

    template <class T>
    Sequence& Append(const BasicTween<T>& tween)
    {
        return Append(AsTween(tween));
    }
    template <class T>
    Sequence& Join(const BasicTween<T>& tween)
    {
        return Join(AsTween(tween));
    }
    template <class T>
    Sequence& Insert(float time, const BasicTween<T>& tween)
    {
        return Insert(time, AsTween(tween));
    }

private:
    friend class TweenManager;
    explicit Sequence(Detail::TweenId id) : BasicTween(id) {}
    template <class T>
    static Tween AsTween(const BasicTween<T>& tween)
    {
        return Tween(tween.Id());
    }
};

} // namespace Engine
