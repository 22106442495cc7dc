#include "bench/FlowBench.h"
#include "bench/BenchRegistry.h"

namespace
{

struct Figure
{
    const char* key;
    double (*measure)();
};

// One row per figure, printed in this order.
constexpr Figure cFigures[] = {
    {"then_chain_1000_ms", &Bench::Flow::ThenChain1000Ms},
};

} // namespace

VL_BENCH(flow, "promise chains and tweens: the per-frame cost of the game's flows")
{
    for (const Figure& figure : cFigures)
        out.Add(figure.key, figure.measure());
    return 0;
}
