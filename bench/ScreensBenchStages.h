#pragma once

#include "bench/BenchRegistry.h"

// The stages of `vaultline --bench screens`, one per figure group, each in a
// file of its own. A stage adds its figures to `out` and returns 0 when its
// run did what it measures (non-zero fails the bench). To add one: write
// the function in its own file, declare it here and list it in
// ScreensBench.cpp.
namespace Bench::Screens
{

// The in-game HUD: fever bar, bomb countdown and five kill reports
// animating; hud_frame_ms.
int HudFrame(Output& out);

} // namespace Bench::Screens
