#pragma once

#include <glm/vec3.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace DefaultNamespace
{

// What the revive choice needs to know of one opponent at the moment of the
// revive.
struct TrackOpponent
{
    glm::vec3 position{0.0f};
    bool isDead = false;
    bool isLookingForPlayer = false;
    // Whether a point lies inside the opponent's sight cone.
    std::function<bool(const glm::vec3&)> inViewArea;
};

// The record of places where the player recently stood on the ground, and
// the choice of a safe one to revive at. Samples are consumed newest first:
// each revive starts from an older place than the one before.
//
// The record is bounded (the newest `capacity` samples, plus the oldest one
// ever kept as the place of last resort), and it falls back to a start place
// when nothing was recorded yet, so a revive always has somewhere to go.
class PlayerTrack
{
public:
    static constexpr std::size_t cDefaultCapacity = 256;

    explicit PlayerTrack(std::size_t capacity = cDefaultCapacity);

    void Push(const glm::vec3& position);
    // Where to go when the record is empty (the level's start, or the last
    // grounded position).
    void SetFallback(const glm::vec3& position) { mFallback = position; }
    std::size_t Count() const { return mPositions.size() + (mOldest ? 1 : 0); }

    // Pops samples until one no living opponent rejects; when all are
    // rejected, the oldest is returned and the record is left empty. With
    // nothing recorded: the fallback, or none without one.
    std::optional<glm::vec3> GetRespawnPosition(std::span<const TrackOpponent> opponents, float sightDistance,
                                                float minDistanceToEnemy);

    // Whether `position` is unsafe because of `opponent`, by the rules in
    // their order: in its view area within sight distance + 1 m, within the
    // minimum distance, or the opponent is looking for the player.
    static bool Rejects(const TrackOpponent& opponent, const glm::vec3& position, float sightDistance,
                        float minDistanceToEnemy);

private:
    std::optional<glm::vec3> Pop();

    std::size_t mCapacity;
    std::vector<glm::vec3> mPositions; // oldest first
    std::optional<glm::vec3> mOldest;  // set once samples were dropped
    std::optional<glm::vec3> mFallback;
};

} // namespace DefaultNamespace
