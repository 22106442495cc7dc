#pragma once

#include <string>
#include <vector>

namespace Engine
{
class GameObject;
}

namespace DefaultNamespace
{

class RemoteController;

// What makes a level's pads useless or ambiguous: a pad whose ID no bomb
// carries (stepping on it counts down to nothing), and two pads sharing an
// ID (one of them is a copy-paste that was never renumbered). `root` is the
// scene's (or level's) root the pad and its bombs live under. Each message
// names the objects by their path from `root`.
std::vector<std::string> DetonatorProblems(const RemoteController& pad, Engine::GameObject& root);

// Every problem of every pad under `root`, each once.
std::vector<std::string> DetonatorProblems(Engine::GameObject& root);

} // namespace DefaultNamespace
