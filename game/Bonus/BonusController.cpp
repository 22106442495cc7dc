/*
 * Derives the level's fever from its points and decides separately whether the bar applies and
 * whether the bonus can be played. Nothing is cached: each query reads the level controller afresh
 * and falls back to zero or false without one. Play reports the design event, then hands over to
 * the sequence view found through the container.
 */
#include "game/Bonus/BonusController.h"

#include "game/Bonus/BonusSequenceView.h"
#include "game/Levels/LevelController.h"
#include "game/Services/AbTestController.h"
#include "game/Session/Settings.h"
#include "library/LevelManagement/Controller/AbstractProgressionHandler.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"

namespace DefaultNamespace::Game::Scripts::Level
{

VL_REGISTER_COMPONENT(BonusController);

using DefaultNamespace::Assets::Game::Scripts::Player::FeverSettings;

void BonusController::Inject(Engine::Injection& injection)
{
    injection.Optional(levelController);
    injection.Get(settings);
    injection.Optional(abTestController);
    diContainer = &injection.GetContainer();
    injection.Optional(abstractProgressionHandler);
}

void BonusController::Start()
{
    // An unset maximum is reported by the level itself; one authored as 0
    // looks set but gives no fever either.
    if (const LevelController* level = levelController.Get(); level && level->MaximumAttainablePoints() == 0)
        Engine::Log::ErrorFrom("BonusController",
                               "Level \"{}\" has 0 maximum attainable points: its fever stays 0",
                               level->LevelName());
}

float BonusController::Value() const
{
    const LevelController* level = levelController.Get();
    return level ? FeverSettings::FeverValue(level->TotalPointsAttained(), level->MaximumAttainablePoints())
                 : 0.0f;
}

bool BonusController::IsPlayable() const
{
    const LevelController* level = levelController.Get();
    // The comparison is strict: progression 3 is not yet playable, 4 is.
    return level && Value() >= 0.0f && level->LevelProgression() > cPlayableAfterProgression;
}

bool BonusController::IsEnabled() const
{
    const LevelController* level = levelController.Get();
    if (!level || !settings)
        return false;
    // The cohort overrides the level number; without an A/B controller the number alone decides.
    if (const AbTestController* ab = abTestController.Get(); ab && ab->AbTestData().NoBonusEndGame)
        return false;
    // The index is raised by one before comparing: with bonusEnabledFromLevel at 5, index 4 is the
    // first to pass.
    return level->LevelIndex() + 1 >= settings->bonusEnabledFromLevel;
}

Assets::Game::Scripts::Player::BonusSequenceView* BonusController::BonusSequenceView() const
{
    using View = Assets::Game::Scripts::Player::BonusSequenceView;
    // Asks before resolving, so a level with no registered sequence gives null, which Play turns
    // into a rejected promise.
    if (!diContainer || !diContainer->CanResolve<Engine::Ref<View>>())
        return nullptr;
    return diContainer->Resolve<Engine::Ref<View>>().Get();
}

Engine::Promise<> BonusController::Play()
{
    if (auto* progression = abstractProgressionHandler.Get())
        progression->OnDesignEvent(cDesignEvent);
    Assets::Game::Scripts::Player::BonusSequenceView* view = BonusSequenceView();
    if (!view)
        return Engine::Rejected("The level has no bonus sequence to play");
    return view->Play();
}

} // namespace DefaultNamespace::Game::Scripts::Level
