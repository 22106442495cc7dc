#pragma once

#include "game/Levels/GemController.h"
#include "game/Opponents/ExtraType.h"

#include "engine/core/RuntimeOnly.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace Engine
{
class Preferences;
class TweenManager;
} // namespace Engine
namespace LibraryOrlix::LevelManagement::Controller
{
class AbstractLevelManagementController;
}

namespace DefaultNamespace
{
class GameDataManager;
class HumanPlayerController;

// What the shield, the shoes and the hand wraps share: a trigger that bobs
// in the level and, when the player touches it, gives him its effect, goes,
// counts towards its career goal and — once per level progression step —
// announces its extra and drops bonus gems. Opponents touching it change
// nothing. The progression step it last paid for is kept in the preference
// `prefsName`.
class AbstractPickupController : public Engine::Component, public Engine::IPhysicsListener
{
public:
    static constexpr float cBobHeight = 0.1f;
    static constexpr float cBobDurationMin = 0.8f;
    static constexpr float cBobDurationMax = 1.2f;
    static constexpr int cBonusGems = 2;
    // Where the bonus gems appear, from the player's feet.
    static constexpr glm::vec3 cGemOffset{-0.2f, 1.5f, 0.0f};

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Whether this kind of pick-up has not yet paid its extra at the current
    // level progression.
    bool CheckCanExtra() const;
    bool IsCollected() const { return collected; }

    void OnTriggerEnter(Engine::Collider& other) override;

    std::string prefsName;

protected:
    explicit AbstractPickupController(std::string defaultPrefsName) : prefsName(std::move(defaultPrefsName))
    {
    }
    AbstractPickupController(const AbstractPickupController&) = default;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void ApplyEffect(HumanPlayerController& player) = 0;
    // The career goal this pick-up counts towards.
    virtual int CareerCounter() const = 0;
    virtual ExtraType Extra() const = 0;
    // Raises the class's own event with its extra.
    virtual void RaiseExtra() = 0;

private:
    void Collect(HumanPlayerController& player);
    void StartBobbing();
    int LevelProgression() const;

    std::shared_ptr<Engine::Preferences> preferences;
    std::shared_ptr<Game::Scripts::GemController::Factory> gemControllerFactory;
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController>
        levelManagementController;
    Engine::Ref<GameDataManager> gameDataManager;
    Engine::RuntimeOnly<Engine::Tween> tween;
    Engine::RuntimeOnly<float> restingHeight;
    // Several of the player's colliders may enter in one step, before the
    // deactivation takes: the pick-up is collected once.
    Engine::RuntimeOnly<bool, false> collected;
};

} // namespace DefaultNamespace
