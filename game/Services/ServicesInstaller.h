#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"
#include "game/Services/ChannelSettings.h"

namespace DefaultNamespace
{

// Binds the publisher and channel services of the main context: the
// time-scale owner (unless one is bound already), the simulated channel
// with its overlay and statistics log, QZMgr, the publisher's desktop
// services and cohort assignment, QuorbitMediator, AbTestController and
// LevelWinRvController. The asset is assets/Settings/ServicesInstaller.json;
// a ServiceOverrides bound above wins over it.
class ServicesInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(ServicesInstaller);

    ChannelSettings channel;

    void Reflect(Engine::FieldVisitor& v) override { Engine::Field(v, "channel", channel); }
    void InstallBindings(Engine::Container& container) override;
};

} // namespace DefaultNamespace
