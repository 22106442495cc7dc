/*
 * Decides whether a won level offers a multiplier video and, in a separate call, draws the
 * multiplier with its caption key.
 */
#include "game/Services/LevelWinRvController.h"

#include "engine/container/Container.h"
#include "engine/core/Random.h"
#include "game/Services/QuorbitMediator.h"

namespace DefaultNamespace
{

void LevelWinRvController::Inject(Engine::Injection& injection)
{
    injection.Get(mMediator);
}

bool LevelWinRvController::ShowRvForLevel(int levelProgression, bool bonusPlayed) const
{
    const QuorbitMediator* mediator = mMediator.Get();
    if (!mediator || !mediator->IsRvAvailable())
        return false;
    // Levels 4, 8 and 12 qualify whatever bonusPlayed says; level 5 depends on it.
    if (levelProgression != 1 && levelProgression % 4 == 0)
        return true;
    return bonusPlayed;
}

std::pair<int, std::string> LevelWinRvController::GetRV(Engine::Random& random) const
{
    const int multiplier = random.Range(2, 4);
    // Any value but 3 gets the Double key, so a wider range needs more keys.
    return {multiplier, multiplier == 3 ? "WinScreen/Triple" : "WinScreen/Double"};
}

std::pair<int, std::string> LevelWinRvController::GetRV() const
{
    return GetRV(Engine::Random::Global());
}

} // namespace DefaultNamespace
