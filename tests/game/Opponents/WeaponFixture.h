#pragma once

#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Opponents/Weapons/BulletController.h"
#include "game/Opponents/Weapons/BulletControllerFactory.h"
#include "tests/game/Player/HumanPlayerFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

#include <string>
#include <vector>

namespace WeaponTests
{

// A character that only records what struck it: the bullets' targets.
class StruckCharacter final : public DefaultNamespace::PlayerController
{
    VL_COMPONENT(StruckCharacter)
public:
    struct Strike
    {
        glm::vec3 point;
        glm::vec3 direction;
        float power;
    };
    std::vector<Strike> strikes;
    void OnHit(const glm::vec3& point, const glm::vec3& direction, float power) override
    {
        strikes.push_back({point, direction, power});
    }
};

// The player's level (HumanPlayerFixture) with what a level adds for
// combat: the bullet factory, and plain characters standing about as
// targets and shooters. Bullets fly along +z from z 0 unless a case says
// otherwise.
class WeaponFixture : public PlayerTests::HumanPlayerFixture
{
protected:
    WeaponFixture()
    {
        context.Bind<DefaultNamespace::BulletController::Factory>()
            .FromNew<DefaultNamespace::BulletController::Factory>()
            .AsSingle();
        level->StartLevel();
    }

    DefaultNamespace::BulletController::Factory& Factory()
    {
        return *context.Resolve<std::shared_ptr<DefaultNamespace::BulletController::Factory>>();
    }

    // A character on a layer the shots sweep ("Default"): a kinematic body
    // and a standing capsule of `radius` with its feet at `at`.
    StruckCharacter& Character(const glm::vec3& at, float radius = 0.3f, const std::string& name = "Target")
    {
        auto* character = context.NewComponentOnNewObject<StruckCharacter>(name);
        Engine::GameObject& object = character->Owner();
        object.GetTransform().SetPosition(at);
        object.AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        auto* capsule = object.AddComponent<Engine::CapsuleCollider>();
        capsule->SetRadius(radius);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        return *character;
    }

    DefaultNamespace::AttributeWeaponController& Gun(Engine::Transform* hand = nullptr)
    {
        Engine::LoadErrors errors;
        Engine::Ref<Engine::GameObject> original = resources->Template("Templates/Weapons/Gun", errors);
        EXPECT_TRUE(errors.empty()) << errors.front().Text();
        Engine::GameObject* copy = context.Instantiate(*original, hand);
        return *copy->GetComponent<DefaultNamespace::AttributeWeaponController>();
    }

    std::size_t LiveImpacts()
    {
        std::size_t count = 0;
        for (Engine::Transform* child : level->RuntimeGeneratedRootTransform().Children())
            count += child->Owner().Name() == "Bullet Impact" && !child->Owner().IsDestroyPending() ? 1 : 0;
        return count;
    }
};

} // namespace WeaponTests
