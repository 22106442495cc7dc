// The interface's per-frame costs around the action, stage by stage.

#include "bench/BenchRegistry.h"
#include "bench/ScreensBenchStages.h"

namespace
{

struct Stage
{
    const char* name;
    int (*run)(Bench::Output& out);
};

constexpr Stage cStages[] = {
    {"hud", &Bench::Screens::HudFrame},
};

} // namespace

VL_BENCH(screens, "screens: the HUD animating (fever bar, countdown, five kill reports) per frame")
{
    int status = 0;
    for (const Stage& stage : cStages)
        if (const int result = stage.run(out); result != 0 && status == 0)
            status = result;
    return status;
}
