#pragma once

// The figures of `vaultline --bench flow`. Each facility of the game's flow
// layer (promises, tweens, ...) measures its own figures in its own file and
// adds one row to the table in FlowBench.cpp.
namespace Bench::Flow
{

// Builds a chain of 1,000 Then steps on a pending promise and resolves it;
// median milliseconds over many runs.
double ThenChain1000Ms();

} // namespace Bench::Flow
