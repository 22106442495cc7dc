/*
 * Holds the shared list of benchmarks and reduces their samples to percentiles.
 */
#include "bench/BenchRegistry.h"

#include <algorithm>
#include <cmath>

namespace Bench
{

std::vector<Entry>& Registry()
{
    // Created on the first call, so it is ready even for callers that run during static
    // initialisation.
    static std::vector<Entry> entries;
    return entries;
}

double Percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    // For 10, 20, 30, 40 and 0.5 the rank is 1.5, halfway between 20 and 30: 25.
    const double rank = fraction * static_cast<double>(samples.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(rank));
    const auto high = std::min(low + 1, samples.size() - 1);
    const double t = rank - static_cast<double>(low);
    return samples[low] * (1.0 - t) + samples[high] * t;
}

double Median(std::vector<double> samples)
{
    return Percentile(std::move(samples), 0.5);
}

} // namespace Bench
