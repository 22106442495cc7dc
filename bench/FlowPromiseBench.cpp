#include "bench/BenchRegistry.h"
#include "bench/FlowBench.h"

#include "engine/promise/Promise.h"

#include <chrono>
#include <vector>

namespace Bench::Flow
{

double ThenChain1000Ms()
{
    constexpr int cSteps = 1000;
    constexpr int cRuns = 300;
    std::vector<double> samples;
    samples.reserve(cRuns);
    long long checksum = 0;
    for (int run = 0; run < cRuns; ++run)
    {
        // Building the chain is part of the cost: a flow builds its chain
        // and settles it within a frame or two.
        const auto start = std::chrono::steady_clock::now();
        Engine::Promise<int> root;
        Engine::Promise<int> last = root;
        for (int i = 0; i < cSteps; ++i)
            last = last.Then([](int n) { return n + 1; });
        root.Resolve(run);
        last.Then([&](int n) { checksum += n; });
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // Keeps the work observable so it is not optimised away.
    if (checksum != static_cast<long long>(cRuns) * cSteps + static_cast<long long>(cRuns) * (cRuns - 1) / 2)
        return -1.0;
    return Median(samples);
}

} // namespace Bench::Flow
