#pragma once

#include "engine/tween/TweenValueTraits.h"
#include "engine/tween/detail/TweenCore.h"

#include <functional>
#include <utility>

namespace Engine::Detail
{

// A value driven through a setter from a start value to an end value. The
// start value is read through the getter when the tween begins (after its
// delay, or when a sequence reaches it), unless it was given up front.
template <class T>
class ValueTween final : public TweenCore
{
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, const T& end)
        : mGetter(std::move(getter)), mSetter(std::move(setter)), mEnd(end)
    {
    }
    ValueTween(Setter setter, const T& from, const T& end)
        : mSetter(std::move(setter)), mFrom(from), mEnd(end), mHasFrom(true)
    {
    }

protected:
    void OnStartup() override
    {
        if (!mHasFrom)
            mFrom = mGetter ? mGetter() : mEnd;
    }

    void Seek(float /*from*/, float to, std::uint8_t /*flags*/) override
    {
        const float t = duration > 0.0f ? to / duration : 1.0f;
        mSetter(TweenValueTraits<T>::Lerp(mFrom, mEnd, easing.Evaluate(t)));
    }

private:
    Getter mGetter;
    Setter mSetter;
    T mFrom{};
    T mEnd;
    bool mHasFrom = false;
};

} // namespace Engine::Detail
