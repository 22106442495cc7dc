#pragma once

#include "library/Miscellaneous/Controller/IFeedbackFilter.h"

namespace DefaultNamespace::Game::Scripts
{

// Lets every kind through (kept for a build whose haptics are gentle enough;
// no installer binds it).
class IosFeedbackFilter final : public LibraryOrlix::Miscellaneous::Controller::IFeedbackFilter
{
public:
    bool ShouldApply(Engine::Object&, int) override { return true; }
};

} // namespace DefaultNamespace::Game::Scripts
