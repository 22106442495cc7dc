#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// Benchmarks whose figures need a fresh process (llvmpipe reads
// LP_NUM_THREADS once, at start; "first frame" has to include the exec)
// run this executable again as a child.
namespace Bench
{

// Runs this executable with `arguments` and extra environment entries,
// handing each line it prints to `onLine` as it comes. Returns the exit
// status (-1 when it could not be started or did not exit).
int RunChild(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
             const std::function<void(const std::string&)>& onLine);

// The "key: value" lines of `--bench NAME` run as a child.
std::map<std::string, double> ChildFigures(const std::string& bench,
                                           const std::vector<std::string>& environment);

} // namespace Bench
