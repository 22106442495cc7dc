#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "library/Miscellaneous/Feedback/IFeedbackObject.h"

#include <memory>

namespace Engine
{
class Container;
}
namespace LibraryOrlix::Miscellaneous::Controller
{
class IFeedbackController;
}
namespace LibraryOrlix::View
{
class ICounterView;
}

namespace DefaultNamespace
{
class DataModel;
struct Settings;
} // namespace DefaultNamespace

namespace DefaultNamespace::Game::Scripts
{

// Punch power upgrades: the price of the next level, the purchase, and the
// power multiplier the melee and throw code scale their forces with.
//
// Dependencies: DataModel (punch level and wallet), Settings (the price
// formula and the power curve), the feedback service and the wallet display
// (both optional), and the context it was injected from, which it asks for
// the current level's player (IPlayerCheer) at the moment of a purchase.
class UpgradeController final : public Engine::Component,
                                public LibraryOrlix::Miscellaneous::Feedback::IFeedbackObject
{
    VL_COMPONENT(UpgradeController)
public:
    void Inject(Engine::Injection& injection) override;

    int Level() const;
    int CurrentCost() const { return GetUpgradeCost(Level()); }
    bool CanUpgrade() const;
    float CurrentPowerMultiplier() const;

    // R(upgradeInitialCost * upgradeBase^(level - 1)) in single precision,
    // R = MathHelper::RealRoundToInt: halves go up, so 337.5 costs 338. A
    // price beyond the int range saturates at its top.
    int GetUpgradeCost(int level) const;

    // Buys one level: spends CurrentCost, raises the punch level, pulses the
    // heavy haptic, lets the player cheer and jumps the wallet display to the
    // new balance. Does nothing at all when CanUpgrade is false (a second tap
    // before the button noticed the lower balance), at the top level (int
    // max) and for a negative price (an authoring error, logged once).
    // Returns whether it bought.
    bool Upgrade();

private:
    Engine::Ref<DataModel> dataModel;
    std::shared_ptr<Settings> settings;
    Engine::Ref<LibraryOrlix::View::ICounterView> currencyView;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::IFeedbackController> feedbackController;
    Engine::Container* mContext = nullptr;
    mutable bool mNegativePriceReported = false;
};

} // namespace DefaultNamespace::Game::Scripts
