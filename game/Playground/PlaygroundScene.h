#pragma once

namespace Playground
{

// The scene that proves the engine: started by `./play` (and by
// `vaultline --scene playground`) until the game's own scenes replace it.
inline constexpr const char* cSceneResource = "Scenes/Playground";
inline constexpr const char* cSceneAlias = "playground";

} // namespace Playground
