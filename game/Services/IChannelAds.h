#pragma once

#include "engine/ui/UiRect.h"

#include <functional>
#include <string>

namespace DefaultNamespace
{

// The channel SDK's advertising module. On a phone it forwards to the
// store's native ad service; the desktop build simulates it
// (SimulatedChannel).
//
// A channel promises one completion per OpenAd that has one: true when the
// ad ran its course (a rewarded video watched to the end), false when it
// was closed early, failed to show or was not ready. QZMgr still guards
// against a channel that breaks that promise.
class IChannelAds
{
public:
    using Completion = std::function<void(bool)>;

    virtual ~IChannelAds() = default;

    virtual bool IsAdReady(const std::string& tag) = 0;
    // `done` may be empty (interstitials the game does not wait for).
    virtual void OpenAd(const std::string& tag, Completion done) = 0;
    virtual void CloseAd(const std::string& tag) = 0;
    // A native card placed in a rectangle of the screen (pixels, origin
    // bottom-left), closed with CloseAd(tag).
    virtual void OpenNativeAd(const Engine::UiRect& screenRect, const std::string& tag) = 0;
    // A full-screen ad is in front of the game. On a phone that is another
    // activity and the game has lost focus; the desktop draws it itself.
    virtual bool IsShowingFullScreenAd() const = 0;
};

} // namespace DefaultNamespace
