#pragma once

#include <memory>
#include <string>

namespace Engine
{
class Application;
class Container;
} // namespace Engine

namespace DefaultNamespace
{

// `vaultline --scene ads:KIND` shows one page of the simulated channel over
// the playground, to look at it (screenshots): KIND is interstitial,
// rewarded, banner, native, exit or privacy. The services live in a context of
// their own under the project context for the rest of the run.
struct AdPreview
{
    static constexpr const char* cPrefix = "ads:";
    static constexpr const char* cKinds =
        "ads:interstitial, ads:rewarded, ads:banner, ads:native, ads:exit, ads:privacy";

    static bool IsKnownKind(const std::string& kind);

    // Null (and a message on stderr) for an unknown kind.
    static std::unique_ptr<Engine::Container> Open(Engine::Application& application, const std::string& kind);
};

} // namespace DefaultNamespace
