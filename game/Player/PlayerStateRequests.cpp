/*
 * Decides from a fixed table whether the player turns down a request in its current state. Death
 * is tested first and overrides the table. The function changes nothing, so acting on the answer
 * is up to the caller.
 */
#include "game/Player/PlayerStateRequests.h"

namespace DefaultNamespace
{

bool IsRequestRefused(EPlayerRequest request, EPlayerStateKind current, bool isDead)
{
    if (isDead)
        return true;
    switch (request)
    {
    case EPlayerRequest::MoveState:
        return false;
    case EPlayerRequest::StartCover:
        // A melee only (an air attack may land on a wall), and no pass.
        return current == EPlayerStateKind::Melee || IsAnimatedPass(current);
    case EPlayerRequest::ClimbLadder:
        return current == EPlayerStateKind::ClimbLadder || current == EPlayerStateKind::Melee;
    case EPlayerRequest::EdgeHang:
        return current == EPlayerStateKind::EdgeHang;
    case EPlayerRequest::Balance:
        return current == EPlayerStateKind::Balance;
    case EPlayerRequest::Pass:
        return IsAnimatedPass(current);
    case EPlayerRequest::Throw:
        return current == EPlayerStateKind::Throw;
    case EPlayerRequest::Melee:
        return current == EPlayerStateKind::EdgeHang;
    }
    // Reached only by a value that is none of the listed requests, which is refused.
    return true;
}

} // namespace DefaultNamespace
