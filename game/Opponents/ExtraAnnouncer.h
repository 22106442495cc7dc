#pragma once

#include "game/Opponents/ExtraReport.h"

#include "engine/core/Event.h"

namespace DefaultNamespace
{

// Where every extra (a kill's, an avoided volley's, a pick-up's) is
// announced with its details, beside the plain ExtraType events the design
// names (ComputerPlayerController::ComputerPlayerExtra and the pick-ups'
// own). Class-wide, as those are: the gameplay screen subscribes while it is
// shown and holds a ScopedConnection.
//
// A streak is the same kind again within cStreakSeconds of game time of the
// one before; anything else (another kind, a pause, a new world whose clock
// restarted) begins a new one at count 1.
class ExtraAnnouncer final
{
public:
    static constexpr double cStreakSeconds = 1.5;

    static Engine::Event<const ExtraReport&> ExtraAnnounced;

    // Raises ExtraAnnounced for `kind` at `worldPosition` and returns the
    // report it sent; `now` is the game clock.
    static ExtraReport Announce(ExtraType kind, const glm::vec3& worldPosition, int gems, double now);
    // Forgets the running streak.
    static void Reset();

private:
    static ExtraType lastKind;
    static double lastTime;
    static int streak;
};

} // namespace DefaultNamespace
