#pragma once

#include "engine/promise/Promise.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <utility>

namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Tweens
{

// A promise that resolves when `tween` completes (a tween or a sequence).
// The tween's completion callback at this moment is kept and runs first; a
// callback set on the tween afterwards replaces the promise's. A tween
// killed without completing never resolves the promise. A handle that names
// no running tween gives a promise rejected with "Tween is null".
template <class Self>
Engine::Promise<> GetPromise(Engine::BasicTween<Self> tween)
{
    if (!tween.IsActive())
        return Engine::Rejected("Tween is null");
    Engine::Promise<> promise;
    std::function<void()> previous = tween.CompletionCallback();
    tween.OnComplete(
        [previous = std::move(previous), promise]() mutable
        {
            if (previous)
                previous();
            if (promise.IsPending())
                promise.Resolve();
        });
    return promise;
}

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Tweens
