#pragma once

#include <string>

namespace DefaultNamespace
{

// The channel SDK's core, store-services and cross-promotion modules.
class IChannelPlatform
{
public:
    virtual ~IChannelPlatform() = default;

    // "oppo", "vivo", "huawei", ... as the package was built.
    virtual std::string ChannelName() const = 0;
    virtual void OpenPrivacyPolicy() = 0;
    // Some stores require their own exit dialog instead of the game's.
    virtual bool SupportsExitDialog() const = 0;
    virtual void OpenExitDialog() = 0;
    virtual void OpenMoreGames() = 0;
    virtual bool HasPromotedItem() const = 0;
};

} // namespace DefaultNamespace
