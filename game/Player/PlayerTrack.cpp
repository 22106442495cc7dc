/*
 * Remembers a bounded run of positions and picks one to revive at, walking back from the newest
 * until no living opponent rejects it. Push makes room by dropping the oldest sample but sets the
 * very first one aside. Pop takes samples out, so a search uses up the ones it passes over.
 */
#include "game/Player/PlayerTrack.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace DefaultNamespace
{

PlayerTrack::PlayerTrack(std::size_t capacity) : mCapacity(std::max<std::size_t>(capacity, 1)) {}

void PlayerTrack::Push(const glm::vec3& position)
{
    // A sample from a body that went non-finite is no place to revive at.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return;
    if (mPositions.size() == mCapacity)
    {
        // Keep the very first sample as the last resort; the ones after it
        // are the ones that age out.
        if (!mOldest)
            mOldest = mPositions.front();
        mPositions.erase(mPositions.begin());
    }
    mPositions.push_back(position);
}

// With capacity 3, pushing A, B, C, D sets A aside; pops then give D, C, B, A and after that
// nothing.
std::optional<glm::vec3> PlayerTrack::Pop()
{
    if (!mPositions.empty())
    {
        const glm::vec3 newest = mPositions.back();
        mPositions.pop_back();
        return newest;
    }
    std::optional<glm::vec3> oldest = mOldest;
    mOldest.reset();
    return oldest;
}

bool PlayerTrack::Rejects(const TrackOpponent& opponent, const glm::vec3& position, float sightDistance,
                          float minDistanceToEnemy)
{
    const float distance = glm::distance(opponent.position, position);
    // The view test has a margin of 1: with sightDistance 10 it still runs at 10.5 but not at
    // 11.5. `isLookingForPlayer` below rejects at any distance.
    if (distance <= sightDistance + 1.0f && opponent.inViewArea && opponent.inViewArea(position))
        return true;
    if (distance <= minDistanceToEnemy)
        return true;
    return opponent.isLookingForPlayer;
}

std::optional<glm::vec3> PlayerTrack::GetRespawnPosition(std::span<const TrackOpponent> opponents,
                                                         float sightDistance, float minDistanceToEnemy)
{
    std::optional<glm::vec3> candidate = Pop();
    if (!candidate)
        return mFallback;
    while (true)
    {
        const bool rejected = std::any_of(
            opponents.begin(), opponents.end(),
            [&](const TrackOpponent& opponent)
            { return !opponent.isDead && Rejects(opponent, *candidate, sightDistance, minDistanceToEnemy); });
        // When Count() reports none left, the candidate is returned even if it was rejected.
        if (!rejected || Count() == 0)
            return candidate;
        candidate = Pop();
    }
}

} // namespace DefaultNamespace
