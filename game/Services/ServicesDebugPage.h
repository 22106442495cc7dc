#pragma once

#include "engine/scene/Component.h"

#include <memory>

namespace Engine
{
class DebugConsole;
class DebugPage;
} // namespace Engine

namespace LibraryOrlix::Publisher
{
class LocalCohortAssignment;
}

namespace DefaultNamespace
{

class SimulatedChannel;

// The simulated channel's page in the debug console, on development hosts
// only: when its ads are ready, the cohort of this run, and buttons that
// open each kind of ad. Changes hold for the run; nothing is stored.
class ServicesDebugPage final : public Engine::Component
{
    VL_COMPONENT(ServicesDebugPage)
public:
    ServicesDebugPage() = default;
    void Inject(Engine::Injection& injection) override;

    const std::shared_ptr<Engine::DebugPage>& Page() const { return mPage; }

protected:
    ServicesDebugPage(const ServicesDebugPage& other) : Component(other) {}
    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyReadiness();

    std::shared_ptr<Engine::DebugConsole> mConsole;
    Engine::Ref<SimulatedChannel> mChannel;
    std::shared_ptr<LibraryOrlix::Publisher::LocalCohortAssignment> mCohorts;
    std::shared_ptr<Engine::DebugPage> mPage;
    int mKind = 0;
    float mSeconds = 30.0f;
    int mSeed = 1;
    bool mBannerShown = false;
};

} // namespace DefaultNamespace
