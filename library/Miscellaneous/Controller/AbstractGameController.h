#pragma once

#include "engine/scene/Component.h"

namespace LibraryOrlix::Miscellaneous::Controller
{

// The base of a game's session controller: a component whose start-up, on
// the first frame, begins the session. Subclasses call the base first.
class AbstractGameController : public Engine::Component
{
protected:
    void Start() override {}
};

} // namespace LibraryOrlix::Miscellaneous::Controller
