#pragma once

#include "engine/container/TypeName.h"
#include "engine/scene/FieldVisitor.h"

#include <string>

namespace DefaultNamespace
{

// How the desktop stands in for the store channel: which channel it
// pretends to be, when its ads are ready and how long they last. Filled
// from assets/Settings/ServicesInstaller.json, then from the command line.
struct ChannelSettings
{
    VL_TYPE_NAME(ChannelSettings);

    // "common", "oppo", "vivo", "huawei" or "taptap": what the core module
    // reports as the package's channel.
    std::string channel = "common";
    // The readiness of every tag (AdReadinessRule text).
    std::string readiness = "always";
    // An interstitial can be closed after this many real seconds.
    float interstitialSeconds = 5.0f;
    // A rewarded video pays once it has played this long (real seconds).
    float rewardedSeconds = 15.0f;
    // Whether the oppo and vivo stores bring their own exit dialog.
    bool storeExitDialog = true;
    bool promotedItem = false;
    // Real seconds after which a rewarded video whose channel never called
    // back counts as not watched. Counted only while no full-screen ad is on
    // screen and the app has focus, so a slow viewer never loses a reward.
    float rewardedCallbackTimeout = 5.0f;
    // Statistics lines, in the install's data folder.
    std::string statisticsFile = "channel-statistics.log";

    void Reflect(Engine::FieldVisitor& v)
    {
        Engine::Field(v, "channel", channel);
        Engine::Field(v, "readiness", readiness);
        Engine::Field(v, "interstitialSeconds", interstitialSeconds);
        Engine::Field(v, "rewardedSeconds", rewardedSeconds);
        Engine::Field(v, "storeExitDialog", storeExitDialog);
        Engine::Field(v, "promotedItem", promotedItem);
        Engine::Field(v, "rewardedCallbackTimeout", rewardedCallbackTimeout);
        Engine::Field(v, "statisticsFile", statisticsFile);
    }
};

} // namespace DefaultNamespace
