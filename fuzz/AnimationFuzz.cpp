// Feeds arbitrary text to the clip and controller readers; a controller's
// clips resolve to one small clip.
#include "engine/animation/AnimationAssets.h"
#include "engine/animation/AnimationClip.h"
#include "engine/log/Log.h"
#include "fuzz/FuzzMessage.h"

#include <cstddef>
#include <cstdint>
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
    auto clip = Engine::ParseAnimationClip(text, "Fuzz", error);
    Fuzz::RequireMessage(clip != nullptr, error, "the clip reader");

    static const Engine::AnimationClipPtr cClip = []
    {
        std::string ignored;
        return Engine::AnimationClipPtr(Engine::ParseAnimationClip(
            R"({"length": 1, "events": [{"time": 0.5, "function": "Hit"}]})", "Small", ignored));
    }();
    error.clear();
    auto controller = Engine::ParseAnimatorController(
        text, "Fuzz", [](std::string_view, std::string&) { return cClip; }, error);
    Fuzz::RequireMessage(controller != nullptr, error, "the controller reader");
    return 0;
}
