#pragma once

#include "game/Obstacles/TriggerPlayerController.h"

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class Rigidbody;
class TweenManager;
} // namespace Engine
namespace LibraryOrlix::LevelManagement::Model
{
class AbstractLevel;
}

namespace DefaultNamespace
{
class HumanPlayerController;
struct Settings;
namespace Game::Scripts
{
class UpgradeController;
}
} // namespace DefaultNamespace

namespace DefaultNamespace::Throwable
{

// An object lying in the level that the player picks up by running into its
// trigger, throws at an opponent and that breaks on whatever it touches
// once thrown. An opponent it strikes gets the player's punch power; its
// pieces (the direct children of `visuals`) fly on as shards that are
// dangerous for half a second (ShardView).
//
// Lying → held (kinematic, no contacts, on "Throwable Ignore Player") →
// released (simulated; back on "Default" two seconds later, unless it broke
// first) → broken (this object destroyed, the shards left in the level).
// A release without a throw is a drop: it lands without breaking.
class ThrowableController final : public TriggerPlayerController
{
    VL_COMPONENT(ThrowableController)

public:
    static constexpr float cAttachDuration = 0.2f;
    static constexpr float cDefaultLayerDelay = 2.0f;
    static constexpr float cDiscolorDuration = 0.2f;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Authored.
    Engine::Ref<Engine::Rigidbody> rigidbody;
    Engine::Ref<Engine::GameObject> visuals;

    bool IsThrown() const { return isThrown; }
    bool IsAttached() const { return isAttached; }
    bool IsDestructed() const { return isDestructed; }

    void AttachTo(Engine::Transform& parent);
    void Throw(const glm::vec3& velocity);
    void TryDetach();
    void Destruct();

    void OnEnter(HumanPlayerController& player) override;
    void OnExit(HumanPlayerController&) override {}
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Transform* RuntimeRoot() const;
    void SetLayerOfAll(std::string_view layer);

    std::shared_ptr<Settings> settings;
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel> levelController;
    Engine::Ref<Game::Scripts::UpgradeController> upgradeController;

    bool isThrown = false;
    bool isDestructed = false;
    bool isAttached = false;
    Engine::Tween positionTween;
    Engine::Tween rotationTween;
    Engine::MaterialPtr materialCopy;
};

} // namespace DefaultNamespace::Throwable
