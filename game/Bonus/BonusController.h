#pragma once

#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace Engine
{
class Container;
}
namespace LibraryOrlix::LevelManagement::Controller
{
class AbstractProgressionHandler;
}
namespace DefaultNamespace
{
class AbTestController;
class LevelController;
struct Settings;
} // namespace DefaultNamespace
namespace DefaultNamespace::Assets::Game::Scripts::Player
{
class BonusSequenceView;
}

namespace DefaultNamespace::Game::Scripts::Level
{

// The level's fever: how much of a perfect run the player has scored, and
// whether the level ends with the fever bonus instead of the plain chest
// punch. One per level context.
//
// Two thresholds on purpose: whether the HUD shows the bar follows the
// tuned first bonus level (and the A/B cohort without it); whether the
// bonus is played follows the level's progression alone.
class BonusController final : public Engine::Component
{
    VL_COMPONENT(BonusController)

public:
    static constexpr const char* cDesignEvent = "Bonus Played";
    // The bonus ends levels after this progression.
    static constexpr int cPlayableAfterProgression = 3;

    void Inject(Engine::Injection& injection) override;

    // Points over the level's maximum, 0..1; 0 for a level without one.
    float Value() const;
    bool IsPlayable() const;
    bool IsEnabled() const;

    // Resolves when the sequence and all its gems are done.
    Engine::Promise<> Play();

protected:
    void Start() override;

private:
    Engine::Ref<LevelController> levelController;
    std::shared_ptr<Settings> settings;
    Engine::Ref<AbTestController> abTestController;
    // The sequence needs this controller's value: it is looked up when the
    // bonus is played, not injected, so the two can be made in either order.
    Assets::Game::Scripts::Player::BonusSequenceView* BonusSequenceView() const;

    Engine::Container* diContainer = nullptr;
    Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractProgressionHandler>
        abstractProgressionHandler;
};

} // namespace DefaultNamespace::Game::Scripts::Level
