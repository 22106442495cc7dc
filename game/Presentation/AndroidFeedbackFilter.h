#pragma once

#include "library/Miscellaneous/Controller/IFeedbackFilter.h"

#include <vector>

namespace DefaultNamespace::Game::Scripts
{

// The phone build's filter: only these kinds vibrate or shake (deaths,
// cover, climbs, jumps, upgrades). Footsteps, gem spawns, counter ticks,
// revive, the chest punch and unnamed (-1) requests are dropped.
class AndroidFeedbackFilter final : public LibraryOrlix::Miscellaneous::Controller::IFeedbackFilter
{
public:
    static const std::vector<int>& Ids();

    bool ShouldApply(Engine::Object& invoker, int id) override;
};

} // namespace DefaultNamespace::Game::Scripts
