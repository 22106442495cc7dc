#pragma once

// What every reader promises beyond "no crash, no hang, no unbounded
// allocation" (the sanitizers and libFuzzer's limits): a refusal says why.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Fuzz
{

inline void RequireMessage(bool accepted, const std::string& error, const char* reader)
{
    if (!accepted && error.empty())
    {
        std::fprintf(stderr, "%s refused an input without a message\n", reader);
        std::abort();
    }
}

} // namespace Fuzz
