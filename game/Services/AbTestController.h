#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace DefaultNamespace
{

class QuorbitMediator;

// The A/B-test flags of this install, read once from the publisher's
// cohort when the controller is created.
class AbTestController final : public Engine::Component
{
    VL_COMPONENT(AbTestController)
public:
    static constexpr const char* CategoryTitle = "AbTestController";

    // One flag per test cohort: true exactly when the install's cohort has
    // the flag's name. AdFrequency60_5_0 is always on.
    struct Data
    {
        bool AdFrequency60_5_0 = true;
        bool OldControls = false;
        bool NoBonusEndGame = false;
        bool EnemiesTakeLongerToShoot = false;

        static Data FromCohort(const std::string& cohort);
        // For the debug console, which holds flags but no controller: opens
        // the window of the world's controller, if there is one.
        static void ShowDebugWindow(Engine::World& world);
    };

    AbTestController() = default;
    void Inject(Engine::Injection& injection) override;

    const Data& AbTestData() const { return mData; }
    void ShowDebugWindow();

protected:
    AbTestController(const AbTestController& other) : Component(other) {}
    void Awake() override;

private:
    Engine::Ref<QuorbitMediator> mMediator;
    Data mData;
};

} // namespace DefaultNamespace
