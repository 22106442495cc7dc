#pragma once

#include "game/Autopilot/Autopilot.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine
{
class Application;
}

namespace DefaultNamespace
{

// Flies a route through a loaded level of a running application: the pilot
// feeds the application's input stage (the same stage a window's touches
// go through) and the runtime runs frame after frame until the run is over
// or `maxFrames` have run (0: no limit besides the route's own timeout).
class AutopilotRunner
{
public:
    // The pilot after its run (its report says how it went); null and
    // `error` when the route cannot be flown (no such route, no player, no
    // level context).
    static std::unique_ptr<Autopilot> Run(Engine::Application& application, std::uint64_t scene,
                                          const std::string& routeName, std::uint64_t maxFrames,
                                          std::string& error);
};

} // namespace DefaultNamespace
