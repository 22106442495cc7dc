#pragma once

#include "game/Player/EPlayerStateKind.h"

namespace DefaultNamespace
{

// The requests that obstacles, pick-ups and the level make of the player.
enum class EPlayerRequest
{
    MoveState,
    StartCover,
    ClimbLadder,
    EdgeHang,
    Balance,
    Pass, // vault, slide, swing, zipline
    Throw,
    Melee,
};

// Whether the player refuses `request` while in `current`. A dead player
// refuses everything. The rest is deliberate feel: an attack is not broken
// off by touching a new wall or a ladder, but is by a pass, a ledge, a beam
// or a throw; a pass is never interrupted by another pass; a state never
// restarts itself for a ledge, a beam, a ladder or a throw.
bool IsRequestRefused(EPlayerRequest request, EPlayerStateKind current, bool isDead);

} // namespace DefaultNamespace
