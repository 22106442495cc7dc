/*
 * Links a player standing on a pad to the bombs with the pad's ID. OnEnter marks the pad and
 * raises BeginTimer, BombCountdownView counts down, and its FinishTimer comes back to the pads,
 * where only the occupied one calls Boom. OnExit withdraws the request through StopTimer. The
 * playerOnPad flag carries the whole exchange: the countdown view reads it too, so it must be set
 * before the timer starts.
 */
#include "game/Opponents/Bomb/RemoteController.h"

// PlayerController's inline accessors need these complete.
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/RigSkin.h"

#include "game/Career/GameDataManager.h"
#include "game/Opponents/Bomb/BombCountdownView.h"
#include "game/Opponents/Bomb/DetonatorCheck.h"
#include "game/Player/HumanPlayerController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(RemoteController);

Engine::Event<int> RemoteController::boom;
Engine::Event<float> RemoteController::BeginTimer;
Engine::Event<> RemoteController::StopTimer;

void RemoteController::Reflect(Engine::FieldVisitor& visitor)
{
    TriggerPlayerController::Reflect(visitor);
    Engine::Field(visitor, "ID", ID);
    Engine::Field(visitor, "Time", Time);
}

void RemoteController::Inject(Engine::Injection& injection)
{
    // Without tweens the child does not hover, without the data manager no career event is
    // counted, and without scenes the log leaves out the scene's name.
    injection.Optional(tweens);
    injection.Optional(gameDataManager);
    injection.Optional(scenes);
}

void RemoteController::Start()
{
    // Bombs and other pads are searched for from the top of this pad's own hierarchy.
    Engine::GameObject& root = GetTransform().Root().Owner();
    const std::string scene = scenes ? scenes->SceneName(Owner().Scene()) : std::string();
    for (const std::string& problem : DetonatorProblems(*this, root))
        Engine::Log::ErrorFrom("RemoteController", "{}{}", scene.empty() ? "" : scene + ": ", problem);
}

void RemoteController::OnEnable()
{
    TriggerPlayerController::OnEnable();
    Engine::Transform& self = GetTransform();
    child = self.ChildCount() > 0 ? Engine::Ref<Engine::GameObject>(&self.GetChild(0)->Owner())
                                  : Engine::Ref<Engine::GameObject>();
    // The countdown is one for the whole level: only the pad it is counting
    // for (the one the player stands on) goes off, not every pad in the level.
    finishConnection = BombCountdownView::FinishTimer.Subscribe(
        [this]
        {
            if (playerOnPad)
                Boom();
        });
    if (child.IsValid() && tweens)
    {
        // Measured before the tween moves the child, as the base for the hover and for the reset
        // in OnDisable. Without that reset, a pad disabled halfway up would take the raised height
        // as its new base.
        childHeight = child->GetTransform().LocalPosition().y;
        // Each pad draws its own duration between 0.8 and 1.2 seconds, so neighbouring pads do not
        // bob in step.
        tween = Engine::TweenLocalPositionY(*tweens, child->GetTransform(), childHeight + cHoverHeight,
                                            Engine::Random::Global().Range(0.8f, 1.2f))
                    .SetEase(Engine::EEase::InOutSine)
                    .SetLoops(-1, Engine::ELoop::Yoyo);
    }
}

void RemoteController::OnDisable()
{
    TriggerPlayerController::OnDisable();
    finishConnection.Disconnect();
    // The tween has to stop first, or it could overwrite the height set below.
    tween.Kill();
    if (child.IsValid())
    {
        glm::vec3 local = child->GetTransform().LocalPosition();
        local.y = childHeight;
        child->GetTransform().SetLocalPosition(local);
    }
}

void RemoteController::OnEnter(HumanPlayerController& player)
{
    // A repeated entry while the pad is occupied must not start the countdown from the top again.
    if (player.IsDead() || playerOnPad)
        return;
    // Set before BeginTimer is raised, because the countdown view looks for the occupied pad
    // inside that call.
    playerOnPad = true;
    BeginTimer.Invoke(static_cast<float>(Time));
    if (child.IsValid())
        child->SetActive(false);
}

void RemoteController::OnExit(HumanPlayerController& player)
{
    // A player who dies on the pad has not left it: the ragdoll taking the
    // capsule's place must not call the bomb off.
    if (!playerOnPad || player.IsDead())
        return;
    playerOnPad = false;
    if (child.IsValid())
        child->SetActive(true);
    StopTimer.Invoke();
}

void RemoteController::Boom()
{
    boom.Invoke(ID);
    // Comes after the bombs have been told. Switching off also runs OnDisable, which ends the
    // subscription, so this pad hears no later countdown.
    Owner().SetActive(false);
    if (gameDataManager.IsValid())
        gameDataManager->AddTimes(cCareerBombEvent);
}

} // namespace DefaultNamespace
