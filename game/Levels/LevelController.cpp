/*
 * Runs one level from waking to its end: it finds the player, keeps score as opponents die, hands
 * control and camera over as the level is switched on and off, and plays the finish and revive
 * sequences. Kills arrive as signals once StartLevel has subscribed, and the points feed the HUD
 * and the choice of fail screen. The sequences are promise chains that wait on timers and tweens,
 * so the level may be destroyed between two steps. Each step therefore holds a weak reference to
 * the level and tests it before use.
 */
#include "game/Levels/LevelController.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/Bonus/BonusController.h"
#include "game/Bonus/BonusSequenceView.h"
#include "game/Camera/CameraController.h"
#include "game/Currency/BonusCoinTarget.h"
#include "game/Currency/CurrencyEarnView.h"
#include "game/Levels/FinishController.h"
#include "game/Levels/LevelContentRules.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Persistence/DataModel.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/PlayerContentRules.h"
#include "game/Screens/GameplayScreenController.h"
#include "game/Screens/RetryScreenController.h"
#include "game/Screens/ReviveScreenController.h"
#include "game/Services/QZMgr.h"
#include "game/Session/Settings.h"
#include "game/Session/Signals/ComputerDieSignal.h"
#include "game/World/WorldStylingController.h"
#include "library/Miscellaneous/Controller/FeedbackController.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"
#include "library/Miscellaneous/PromiseTools.h"

#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace DefaultNamespace
{

using LibraryOrlix::Miscellaneous::Controller::FeedbackController;
using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;

void LevelController::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractLevel::Reflect(visitor);
    Engine::Field(visitor, "humanPlayerController", humanPlayerController);
    Engine::Field(visitor, "maximumAttainablePoints", maximumAttainablePoints);
}

void LevelController::Inject(Engine::Injection& injection)
{
    AbstractLevel::Inject(injection);
    injection.Optional(mBoundPlayer);
    injection.Optional(finishController);
    injection.Optional(cameraController);
    injection.Optional(feedbackController);
    // Requested as required, which is why the code below reads the settings without a null test,
    // while it tests the optional services before using them.
    injection.Get(settings);
    injection.Optional(tweens);
    injection.Optional(reviveScreenController);
    injection.Optional(retryScreenController);
    injection.Optional(gameplayScreenController);
    injection.Optional(currencyEarnView);
    injection.Optional(bonusController);
    injection.Optional(bonusSequenceView);
    injection.Optional(bonusCoinTarget);
    injection.Optional(dataModel);
    injection.Optional(scenes);
    injection.Optional(resources);
    injection.Optional(worldStylingController);
}

Game::Scripts::World::WorldStylingController* LevelController::GetWorldStylingController() const
{
    return worldStylingController.Get();
}

void LevelController::Awake()
{
    // The player lives in a context of its own; a level that does not bind
    // it still has it under its root.
    if (!humanPlayerController)
        humanPlayerController =
            Engine::Ref<HumanPlayerController>(Owner().GetComponentInChildren<HumanPlayerController>(true));
    // Only a negative value counts as not set. Zero passes here, and PointsFraction treats both as
    // an empty score.
    if (maximumAttainablePoints < 0)
        Engine::Log::Error("Maximum attainable points was not set for this level.");
    // A level of the build must be playable: what its scene lacks is named
    // when it wakes (a showcase may borrow a level root without a player).
    const std::string scene = scenes ? scenes->SceneName(Owner().Scene()) : std::string();
    const std::string file = scene.empty() ? "level \"" + Owner().Name() + "\"" : "scene \"" + scene + "\"";
    Engine::LoadErrors errors;
    // The player rule applies only to scenes in the build list. The player content check after it
    // runs for each level, and both add to one list that is logged and does not stop the level.
    if (scenes && !scene.empty() && scenes->BuildIndexOf(scene) >= 0)
        LevelContentRules::Check(Owner(), file, errors);
    PlayerContentRules::Check(resources.get(), Owner(), file, errors);
    for (const Engine::LoadError& error : errors)
        Engine::Log::ErrorFrom("LevelController", "{}", error.Text());
}

// Destroys what was registered with RegisterDestroyObject. The list holds ids instead of pointers,
// so an object that has already gone resolves to nothing, and one already waiting for destruction
// is not destroyed twice.
void LevelController::OnDestroy()
{
    for (const Engine::ObjectId id : *destroyObjects)
        if (Engine::Object* object = Engine::Object::Resolve(id); object && !object->IsDestroyPending())
        {
            // The kind of object decides how much goes: a GameObject is destroyed as a whole, a
            // component alone without its owner.
            if (auto* node = dynamic_cast<Engine::GameObject*>(object))
                GetWorld().Destroy(*node);
            else if (auto* component = dynamic_cast<Engine::Component*>(object))
                GetWorld().Destroy(*component);
        }
    destroyObjects->clear();
}

HumanPlayerController* LevelController::GetHumanPlayerController() const
{
    return humanPlayerController.Get();
}

float LevelController::PointsFraction() const
{
    if (maximumAttainablePoints <= 0)
        return 0.0f;
    return std::clamp(static_cast<float>(*totalPointsAttained) / static_cast<float>(maximumAttainablePoints),
                      0.0f, 1.0f);
}

// Lets go of the camera so that a tween can move it without the follow pulling it back. Clearing
// the velocities keeps speed from the old follow out of the next one.
void LevelController::ReleaseCamera()
{
    if (CameraController* camera = cameraController.Get())
    {
        camera->SetTarget(nullptr);
        camera->velocityX = camera->velocityY = camera->velocityZ = 0.0f;
    }
}

void LevelController::FollowPlayer()
{
    CameraController* camera = cameraController.Get();
    HumanPlayerController* player = humanPlayerController.Get();
    if (!camera)
        return;
    camera->SetTarget(player ? &player->Owner() : nullptr);
    camera->velocityX = camera->velocityY = camera->velocityZ = 0.0f;
}

// Switching off reaches the player even when dead, but switching on gives control only to a living
// one. Code that revives the player must therefore call this after the revive and not before.
void LevelController::SetActivated(bool activated)
{
    AbstractLevel::SetActivated(activated);
    if (activated)
        FollowPlayer();
    else
        ReleaseCamera();
    // A dead player keeps lying: control comes back with the revive.
    if (HumanPlayerController* player = humanPlayerController.Get();
        player && (!activated || !player->IsDead()))
        player->SetControl(activated);
    // The level's opponents guard, patrol and shoot only while it plays; the
    // fallen stay as they lie.
    for (ComputerPlayerController* opponent : Owner().GetComponentsInChildren<ComputerPlayerController>())
        if (!opponent->IsDead())
            opponent->SetControl(activated);
}

void LevelController::StartLevel()
{
    AbstractLevel::StartLevel();
    // StartLevel may run more than once. Without the connection test a second subscription would
    // count each death twice.
    if (std::shared_ptr<Engine::SignalBus> bus = SignalBus(); bus && !mComputerDies.IsConnected())
        mComputerDies =
            bus->Subscribe<ComputerDieSignal>([this](const ComputerDieSignal& s) { OnComputerDies(s); });
}

// Adds the kill and its points before the HUD is told, so the bar shows the new score. An opponent
// that no longer exists when the signal arrives still counts, with one point.
void LevelController::OnComputerDies(const ComputerDieSignal& signal)
{
    *enemiesKilled += 1;
    // A knock-down in a chain is worth two.
    const ComputerPlayerController* dead = signal.ComputerPlayerController().Get();
    *totalPointsAttained += dead && dead->DeathInChain() > 1 ? 2 : 1;
    // The bonus controller's value takes precedence when there is one. Otherwise the bar shows the
    // score: with a maximum of 4 and 2 points so far, a chain kill brings it from 0.5 to 1.
    if (GameplayScreenController* hud = gameplayScreenController.Get())
        hud->OnFeverChanged(bonusController ? bonusController->Value() : PointsFraction());
}

Game::Scripts::Level::BonusController* LevelController::GetBonusController() const
{
    return bonusController.Get();
}

Assets::Game::Scripts::Player::BonusSequenceView* LevelController::GetBonusSequenceView() const
{
    return bonusSequenceView.Get();
}

bool LevelController::BonusSequenceWasPlayed() const
{
    const Assets::Game::Scripts::Player::BonusSequenceView* view = bonusSequenceView.Get();
    return view && view->WasPlayed();
}

LibraryOrlix::Screens::Controller::ScreenController* LevelController::GetFailScreen()
{
    // A revive is offered only when its screen exists, a video is ready, none was used in this
    // level and at least one opponent has fallen. If one of these fails the retry screen is used,
    // and with neither screen the result is null.
    if (reviveScreenController && QZMgr::IsADReady(cReviveVideo) && !*revivedOnce && *enemiesKilled > 0)
        return reviveScreenController.Get();
    if (RetryScreenController* retry = retryScreenController.Get())
    {
        retry->SetTransitionFromRevive(false);
        return retry;
    }
    return nullptr;
}

void LevelController::RegisterDestroyObject(Engine::Object& object)
{
    destroyObjects->push_back(object.Id());
}

// Starts the move to the chest and returns without waiting for it. The tutorial is hidden and the
// camera released even when the tweens are missing, since both happen before that test.
Engine::Promise<> LevelController::PlayMoveToFinishAnimation()
{
    FinishController* finish = finishController.Get();
    if (finish)
        finish->HideTutorial();
    ReleaseCamera();
    CameraController* camera = cameraController.Get();
    HumanPlayerController* player = humanPlayerController.Get();
    if (!finish || !tweens)
        return Engine::Resolved();
    const glm::vec3 at = finish->GetTransform().Position();
    if (camera)
        Engine::TweenPosition(*tweens, camera->GetTransform(), at + settings->finishCameraOffset, 0.3f);
    if (player)
    {
        Engine::Transform& body = player->GetTransform();
        // Height is left out so the player turns and moves level. With the chest at (0, 0, 10), a
        // radius of 2 and the player at (0, 1, 4), the facing is (0, 0, 1) and the stop (0, 1, 8):
        // on the near edge of the sphere, at the player's own height.
        glm::vec3 toFinish = at - body.Position();
        toFinish.y = 0.0f;
        // Standing on the chest's centre there is no way to face: keep the
        // player's own heading.
        glm::vec3 facing = glm::length(toFinish) > 1e-4f ? glm::normalize(toFinish) : body.Forward();
        facing.y = 0.0f;
        // A heading that pointed straight up or down has no length left once its height is
        // removed. Normalising it would give values that are no numbers, so a fixed direction
        // steps in.
        if (glm::length(facing) < 1e-4f)
            facing = glm::vec3(0, 0, 1);
        facing = glm::normalize(facing);
        const float radius = finish->TriggerSphere() ? finish->TriggerSphere()->Radius() : 0.0f;
        glm::vec3 stop = at - facing * radius;
        stop.y = body.Position().y;
        Engine::TweenPosition(*tweens, body, stop, 0.3f);
        Engine::TweenRotation(*tweens, body, Engine::Math::LookRotation(facing), 0.3f);
    }
    // The three motions play on while the end sequence starts.
    return Engine::Resolved();
}

Engine::Promise<> LevelController::PlayEndSequence()
{
    // The bonus sequence needs the controller, its view and a controller that says it is playable.
    // PlayBonusSequence uses the controller without testing it again, so this test must come
    // first.
    if (bonusController && bonusSequenceView && bonusController->IsPlayable())
        return PlayBonusSequence();
    return PlayDefaultEndSequence();
}

Engine::Promise<> LevelController::PlayBonusSequence()
{
    Engine::Ref<LevelController> self(this);
    // For the bonus the coins fly to a target of its own. That change outlasts this call, so both
    // the success path and the failure path below have to set it back.
    if (CurrencyEarnView* coins = currencyEarnView.Get(); coins && bonusCoinTarget)
        coins->SetCoinTarget(Engine::Ref<LibraryOrlix::Currency::ICoinTarget>(bonusCoinTarget.Get()));
    return bonusController->Play()
        .Then(
            [self]
            {
                if (!self)
                    throw Engine::PromiseError("The level was unloaded during its bonus sequence");
                if (const auto* view = self->bonusSequenceView.Get())
                    self->currencyAwarded = view->CurrencyAwarded();
                // The gems were credited as they were collected; the balance
                // is written now rather than at the next pause.
                if (DataModel* model = self->dataModel.Get())
                    model->Save();
                CurrencyEarnView* coins = self->currencyEarnView.Get();
                if (!coins)
                    return Engine::Resolved();
                Engine::Ref<CurrencyEarnView> view(coins);
                // Holds back the end of the sequence until the coin view is idle. A view destroyed
                // meanwhile also ends the wait, which would otherwise depend on an object that is
                // gone.
                return PromiseTools::WaitUntil(*self, [view] { return !view || !view->IsBusy(); });
            })
        .Then(
            [self]
            {
                // Runs after the wait, so coins still on their way keep the bonus target until
                // they have landed.
                if (self)
                    if (CurrencyEarnView* coins = self->currencyEarnView.Get())
                        coins->ResetCoinTargetToDefault();
            })
        .Catch(
            [self](const Engine::PromiseError& error)
            {
                // The coins of a later default reward must fly to the wallet.
                if (self)
                    if (CurrencyEarnView* coins = self->currencyEarnView.Get())
                        coins->ResetCoinTargetToDefault();
                // Thrown again so the caller still sees the failure; without this the chain would
                // count as completed.
                throw error;
            });
}

Engine::Promise<> LevelController::PlayDefaultEndSequence()
{
    Engine::Ref<LevelController> self(this);
    Engine::Promise<> shake =
        gameplayScreenController ? gameplayScreenController->ShakeFeverBar() : Engine::Resolved();
    return shake
        .Then(
            [self]
            {
                // A level lost during the shake is let through here, because the next step rejects
                // the chain for that reason.
                if (!self || !self->gameplayScreenController)
                    return Engine::Resolved();
                return self->gameplayScreenController->Toggle(false);
            })
        .Then(
            [self]
            {
                if (!self)
                    throw Engine::PromiseError("The level was unloaded during its end sequence");
                if (HumanPlayerController* player = self->humanPlayerController.Get())
                    player->PlayPunchAnimation();
                // Gives the punch time to land before the chest answers with its feedback and
                // opens.
                return PromiseTools::Duration(*self, 0.4f, true);
            })
        .Then(
            [self]
            {
                if (!self)
                    throw Engine::PromiseError("The level was unloaded during its end sequence");
                if (auto* feedback = self->feedbackController.Get())
                    if (HumanPlayerController* player = self->humanPlayerController.Get())
                        feedback->Feedback(*player, Engine::EHapticKind::HeavyImpact,
                                           FeedbackController::CameraShakes::Light, false,
                                           FeedbackTypes::PunchChestSingle);
                FinishController* finish = self->finishController.Get();
                if (!finish)
                    return Engine::Resolved();
                finish->PlayOpen();
                return finish->SpawnCurrency(self->settings->finishDefaultGemReward);
            })
        .Then(
            [self]
            {
                if (!self)
                    return;
                self->currencyAwarded = self->settings->finishDefaultGemReward;
                if (DataModel* model = self->dataModel.Get())
                    model->Save();
            });
}

Engine::Promise<> LevelController::PlayFinishAnimation()
{
    Engine::Ref<LevelController> self(this);
    return PromiseTools::Duration(*this, 0.1f, true)
        .Then(
            [self]
            {
                if (self)
                    if (HumanPlayerController* player = self->humanPlayerController.Get())
                        player->PlayCheerAfterChestAnimation();
            });
}

// Moves the camera to the revive place, waits briefly, revives the player and switches the level
// on again. Without a player it rejects at once, before the one revive is marked as used.
Engine::Promise<> LevelController::RevivePlayer()
{
    HumanPlayerController* player = humanPlayerController.Get();
    if (!player)
        return Engine::Rejected("The level has no player to revive");
    *revivedOnce = true;
    ReleaseCamera();
    // Fetched once, so the camera's move and the later revive work with the same place.
    const glm::vec3 position = player->GetAndPopRevivePosition();
    Engine::Ref<LevelController> self(this);
    Engine::Promise<> moved;
    CameraController* camera = cameraController.Get();
    if (camera && tweens)
    {
        Engine::TweenPosition(*tweens, camera->GetTransform(), camera->GetTargetPosition(position), 0.3f)
            .SetUnscaled()
            .OnKill(
                [moved]() mutable
                {
                    if (moved.IsPending())
                        moved.Resolve();
                });
    }
    else
        moved.Resolve();
    // If the level has gone by now the pause is skipped, and the step after it rejects the chain.
    return moved
        .Then([self] { return self ? PromiseTools::Duration(*self, 0.1f, true) : Engine::Resolved(); })
        .Then(
            [self, position]
            {
                if (!self)
                    throw Engine::PromiseError("The level was unloaded before its player was revived");
                HumanPlayerController* p = self->humanPlayerController.Get();
                if (!p)
                    throw Engine::PromiseError("The level's player is gone");
                if (auto* feedback = self->feedbackController.Get())
                    feedback->Feedback(*p, Engine::EHapticKind::MediumImpact,
                                       FeedbackController::CameraShakes::Light, true, FeedbackTypes::Revive);
                // A player already standing (a revive granted twice) is left
                // where he is.
                if (p->IsDead())
                    p->Revive(position);
                // Comes after Revive because SetActivated withholds control from a dead player. It
                // also sets the camera, released above, to follow the player again.
                self->SetActivated(true);
            });
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::LevelController);
