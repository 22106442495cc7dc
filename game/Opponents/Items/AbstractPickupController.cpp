#include "game/Opponents/Items/AbstractPickupController.h"

#include "game/Opponents/ExtraAnnouncer.h"

#include "engine/physics/Rigidbody.h"
#include "game/Career/GameDataManager.h"
#include "game/Player/HumanPlayerController.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"

#include "engine/container/Container.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace DefaultNamespace
{

void AbstractPickupController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "prefsName", prefsName);
}

void AbstractPickupController::Inject(Engine::Injection& injection)
{
    injection.Get(preferences);
    injection.Get(tweens);
    // A pick-up shown outside the game's flow (a showcase, a test level)
    // has no catalogue and no career: it still works, it just never pays.
    injection.Optional(levelManagementController);
    injection.Optional(gameDataManager);
    injection.Optional(gemControllerFactory);
}

void AbstractPickupController::Start()
{
    // Where it lies once placed: a pick-up made at run time is moved into
    // place after it woke.
    *restingHeight = GetTransform().LocalPosition().y;
    StartBobbing();
}

void AbstractPickupController::OnEnable()
{
    *collected = false;
    if (HasStarted())
        StartBobbing();
}

void AbstractPickupController::StartBobbing()
{
    tween->Kill();
    if (!tweens)
        return;
    // From the authored height, so that switching it off and on mid-bob
    // never lifts it step by step.
    Engine::Transform& transform = GetTransform();
    glm::vec3 local = transform.LocalPosition();
    local.y = *restingHeight;
    transform.SetLocalPosition(local);
    const float duration = Engine::Random::Global().Range(cBobDurationMin, cBobDurationMax);
    *tween = Engine::TweenLocalPositionY(*tweens, transform, *restingHeight + cBobHeight, duration)
                 .SetEase(Engine::EEase::InOutSine)
                 .SetLoops(-1, Engine::ELoop::Yoyo);
}

void AbstractPickupController::OnDisable()
{
    tween->Kill();
}

int AbstractPickupController::LevelProgression() const
{
    return levelManagementController.IsValid() ? levelManagementController->LevelProgression() : 0;
}

bool AbstractPickupController::CheckCanExtra() const
{
    const int paidAt = preferences ? preferences->GetInt(prefsName, 0) : 0;
    return paidAt < LevelProgression();
}

void AbstractPickupController::OnTriggerEnter(Engine::Collider& other)
{
    // Only the player collects, alive or not (a falling body still picks it
    // up); an opponent walking through leaves it lying.
    auto* player = dynamic_cast<HumanPlayerController*>(PlayerController::GetFromCollider(&other));
    if (player == nullptr || *collected)
        return;
    Collect(*player);
}

void AbstractPickupController::Collect(HumanPlayerController& player)
{
    *collected = true;
    ApplyEffect(player);
    Owner().SetActive(false);
    if (gameDataManager.IsValid())
        gameDataManager->AddTimes(CareerCounter());
    if (!CheckCanExtra())
        return;
    RaiseExtra();
    ExtraAnnouncer::Announce(Extra(), GetTransform().Position(), gemControllerFactory ? cBonusGems : 0,
                             GetWorld().GetTime().GameTime());
    if (gemControllerFactory)
        gemControllerFactory->Create(player.GetTransform().Position() + cGemOffset, cBonusGems);
    if (preferences)
        preferences->SetInt(prefsName, LevelProgression());
}

} // namespace DefaultNamespace
