#pragma once

#include "engine/content/LoadError.h"

#include <string>

namespace Engine
{
class GameObject;
}

namespace DefaultNamespace
{

// What the session relies on in every level scene of the game, beyond its
// player start: one level root at y = 0, a chest with a sphere trigger on the
// level's x-centre (the next level is laid at the player's x there), visible
// geometry, the player on "Ground", a kill zone under everything walkable,
// bounds, points of a perfect run as authored, and nothing the main scene
// owns (no camera, no event system) or that pins geometry (static batching;
// the root is moved at a continue). Each problem names the level and the
// object. Only game level roots (`LevelController`) are held to it.
class LevelChecklist
{
public:
    // How far the chest may stand off the x-centre of the level's renderers.
    static constexpr float cFinishCentreTolerance = 0.5f;
    // How far below the player's soles "Ground" may lie and still carry him.
    static constexpr float cStartGroundReach = 0.6f;

    // `scene` holds the scene's objects (a built scene's holder).
    static void Check(Engine::GameObject& scene, const std::string& file, Engine::LoadErrors& errors);
    // The points a perfect run scores: a kill is one point, one in a chain
    // (`DeathInChain` above 1) two.
    static int PerfectRunPoints(Engine::GameObject& levelRoot);
};

} // namespace DefaultNamespace
