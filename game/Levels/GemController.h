#pragma once

#include "engine/content/IAuthoredCheck.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Collider;
class Container;
class PhysicsSystem;
class Resources;
} // namespace Engine

namespace LibraryOrlix::LevelManagement::Model
{
class AbstractLevel;
}

namespace DefaultNamespace
{
class HumanPlayerController;
struct Settings;
} // namespace DefaultNamespace

namespace DefaultNamespace::Game::Scripts
{

class CurrencyController;

// A gem: a physical pick-up worth one unit of currency. It is collected
// once — when the player comes within `triggerRadius`, a moment after it
// lands on "Ground", or when whoever spawned it collects it — and pulled
// towards the player when close. The template needs its rigid body and a
// solid collider on the object of this component (the kill zone finds the
// gem through the collider's body).
class GemController final : public Engine::Component,
                            public Engine::IPhysicsListener,
                            public Engine::IAuthoredCheck
{
    VL_COMPONENT(GemController)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update | Engine::ETick::FixedUpdate;
    // How long a gem rests on the ground before it counts by itself.
    static constexpr float cGroundConsumeDelay = 0.1f;

    class Factory;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    Engine::Rigidbody* Rigidbody() const;
    bool IsConsumed() const { return *isConsumed; }

    // Credits the gem and removes it; does nothing the second time, or for a
    // gem already on its way out (its level unloading).
    void TryConsume();
    // Removes the gem without crediting it.
    void Destruct();
    // Takes the gem back uncredited because whoever owed it credits it
    // another way (a burst settled all at once): it never counts after this.
    void Withdraw();
    // Called once, when this gem is credited.
    void SetOnCredited(std::function<void()> credited) { *onCredited = std::move(credited); }

    // What makes `root` unusable as the gem template, empty when it is fine.
    static std::string CheckTemplate(Engine::GameObject& root);
    // `--validate` names a gem whose body or collider is elsewhere.
    void CheckAuthored(Engine::GameObject& root, std::vector<std::string>& problems) const override;

    // Pick-up radius, metres.
    float triggerRadius = 0.6f;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    std::string ProblemOnOwnObject() const;
    bool IsPlayerCollider(const Engine::Collider* collider) const;

    Engine::RuntimeOnly<Engine::Ref<Engine::Rigidbody>> rigidbody;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<CurrencyController> currencyController;
    Engine::Ref<HumanPlayerController> humanPlayerController;
    std::shared_ptr<Engine::PhysicsSystem> physics;
    Engine::RuntimeOnly<std::vector<Engine::Collider*>> overlaps;
    Engine::RuntimeOnly<int, -1> groundLayer;
    Engine::RuntimeOnly<bool, false> isConsumed;
    Engine::RuntimeOnly<std::function<void()>> onCredited;
};

// Makes gems in the level: copies of the tuning record's gem template,
// injected from the level's context and parented under the level's
// "Runtime Generated" root, so they leave with the level. Registered single
// in each level context; held by shared pointer (the spaced drops keep a
// weak one, so a factory gone with its level makes no late gems).
class GemController::Factory : public std::enable_shared_from_this<GemController::Factory>
{
public:
    using VlTypeNameOwner = Factory;
    static constexpr std::string_view cTypeName = "GemController.Factory";
    // Spacing of the gems of one multi-gem drop, game seconds.
    static constexpr float cDropInterval = 0.1f;

    void Inject(Engine::Injection& injection);

    // One gem at `position` moving at `velocity`; empty when no gem can be
    // made (no template, the level gone).
    Engine::Ref<GemController> Create(const glm::vec3& position, const glm::vec3& velocity);
    // `amount` gems, 0.1 s of game time apart (the first at once), scattered
    // sideways when there are several.
    void Create(const glm::vec3& position, const glm::vec3& velocity, int amount);
    // `amount` gems thrown up with the tuning record's drop velocity.
    void Create(const glm::vec3& position, int amount);

private:
    // Reports a broken template once, naming its file.
    void CheckTemplateOnce(Engine::GameObject& original);

    Engine::Container* container = nullptr;
    std::weak_ptr<const void> containerAlive;
    std::shared_ptr<Settings> settings;
    Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel> levelController;
    std::shared_ptr<Engine::Resources> resources;
    bool templateChecked = false;
};

} // namespace DefaultNamespace::Game::Scripts
