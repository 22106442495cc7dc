#pragma once

#include <string>
#include <vector>

namespace Engine
{
class Animator;
}

namespace DefaultNamespace
{

// What an obstacle's own animator must offer for the player to ride it: a
// trigger that starts the path, a state entered on it whose clip raises
// OnFinish (or the player would wait at the end forever), and a way back
// out of that state (or the obstacle would work once).
struct ObstacleAnimatorRules
{
    static void Check(const Engine::Animator* animator, const char* trigger,
                      std::vector<std::string>& problems);
    // The length of the clip the trigger starts, or 0 when there is none.
    static float PathLength(const Engine::Animator* animator, const char* trigger);
};

} // namespace DefaultNamespace
