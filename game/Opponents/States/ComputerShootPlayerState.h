#pragma once

#include "game/Opponents/States/AbstractComputerAimState.h"
#include "game/Opponents/Weapons/AbstractWeaponController.h"
#include "game/Services/AbTestController.h"

#include "engine/scene/Ref.h"

#include <memory>

namespace DefaultNamespace
{

class BulletController;

// The opponent has seen the player: it stands up, raises the laser, turns
// to follow him and fires once the aim has rested on him long enough.
// Time with the player in the cone but the aim off him is paid back second
// for second; while the last bullet is still on its way nothing is counted,
// so shots come no faster than a bullet clears the sight distance.
class ComputerShootPlayerState final : public AbstractComputerAimState
{
public:
    void Inject(Engine::Injection& injection) override;
    void Start() override;
    void Tick() override;
    void Stop() override;

    float StartShootingProgress() const { return startShootingProgress; }
    float StartShootDelay() const { return startShootDelay; }
    float PlayerOutOfSightDuration() const { return playerOutOfSightDuration; }
    float LerpSpeed() const { return lerpSpeed; }
    bool PlayerInSight() const { return playerInSight; }

private:
    bool IsPlayerInSight(float maxAngle);
    bool IsBlockingBullet() const;
    void TryShootHumanPlayer(const AbstractWeaponController::Hit& hit);
    void TryHitHumanPlayerIfTooClose(BulletController* bullet);

    Engine::Ref<AbTestController> abTestController;
    std::shared_ptr<AbTestController::Data> abTestData;
    float startShootingProgress = 0.0f;
    bool playerInSight = false;
    float playerOutOfSightDuration = 0.0f;
    float lerpSpeed = 0.0f;
    float startShootDelay = 0.0f;
};

} // namespace DefaultNamespace
