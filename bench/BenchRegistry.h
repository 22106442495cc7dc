#pragma once

#include <string>
#include <utility>
#include <vector>

// `vaultline --bench NAME` runs one of these and prints one "key: value"
// line per figure (times in ms, memory in MB). Each benchmark file registers
// itself with VL_BENCH; they are compiled into the executable.
namespace Bench
{

class Output
{
public:
    void Add(std::string key, double value) { mFigures.emplace_back(std::move(key), value); }
    const std::vector<std::pair<std::string, double>>& Figures() const { return mFigures; }

private:
    std::vector<std::pair<std::string, double>> mFigures;
};

// Returns 0 on success; anything else is the process exit status.
using Function = int (*)(Output& out);

struct Entry
{
    const char* name;
    const char* description;
    Function function;
};

std::vector<Entry>& Registry();

struct Registrar
{
    Registrar(const char* name, const char* description, Function function)
    {
        Registry().push_back({name, description, function});
    }
};

// Median of repeated timings, the figure most benchmarks report.
double Median(std::vector<double> samples);
double Percentile(std::vector<double> samples, double fraction);

} // namespace Bench

#define VL_BENCH(NAME, DESCRIPTION)                                                                          \
    static int BenchBody_##NAME(::Bench::Output& out);                                                       \
    static ::Bench::Registrar gBenchRegistrar_##NAME(#NAME, DESCRIPTION, &BenchBody_##NAME);                 \
    static int BenchBody_##NAME(::Bench::Output& out)

// For names that are not identifiers ("level-render"): ID names the body.
#define VL_BENCH_NAMED(ID, NAME, DESCRIPTION)                                                                \
    static int BenchBody_##ID(::Bench::Output& out);                                                         \
    static ::Bench::Registrar gBenchRegistrar_##ID(NAME, DESCRIPTION, &BenchBody_##ID);                      \
    static int BenchBody_##ID(::Bench::Output& out)
