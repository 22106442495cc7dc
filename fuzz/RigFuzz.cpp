// Feeds arbitrary text to the rig reader. A rig it accepts must give a
// ragdoll the physics accepts (or have no ragdoll).
#include "engine/log/Log.h"
#include "engine/rig/RigAssets.h"
#include "engine/rig/RigDefinition.h"
#include "fuzz/FuzzMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Refusals are logged; millions of them would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto rig = Engine::ParseRigDefinition(text, "Fuzz", error);
    Fuzz::RequireMessage(rig != nullptr, error, "the rig reader");
    if (rig && !rig->RagdollBones().empty())
        if (const std::string problem = rig->Ragdoll(0).Validate(); !problem.empty())
        {
            std::fprintf(stderr, "an accepted rig gives a broken ragdoll: %s\n", problem.c_str());
            std::abort();
        }
    return 0;
}
