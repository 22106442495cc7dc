#pragma once

#include "tests/game/Player/HumanPlayerFixture.h"

#include "game/Player/PlayerController.h"
#include "game/Session/TimeScaleController.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace PlayerTests
{

// An opponent as the player's attacks see one, until the real opponents
// join: a capsule body on "Computer Player" under the level root, struck
// like an opponent (a ragdoll shove and death) and remembering each strike.
class StandInOpponent final : public DefaultNamespace::PlayerController
{
    VL_COMPONENT(StandInOpponent)
public:
    struct Strike
    {
        glm::vec3 point;
        glm::vec3 direction;
        float power;
        bool bomb;
    };
    std::vector<Strike> strikes;

    void OnHit(const glm::vec3& point, const glm::vec3& direction, float power) override
    {
        strikes.push_back({point, direction, power, false});
        Die();
    }
    void OnHitByBmob(const glm::vec3& point, const glm::vec3& direction, float power) override
    {
        strikes.push_back({point, direction, power, true});
        Die();
    }
};

// The player's course of HumanPlayerFixture with the game's time-scale owner
// bound (so blows freeze time) and opponents to strike.
class CombatFixture : public HumanPlayerFixture
{
protected:
    CombatFixture()
    {
        timeScale = std::make_shared<DefaultNamespace::TimeScaleController>(
            std::shared_ptr<Engine::Time>(&runtime.GetTime(), [](Engine::Time*) {}));
        context.BindInstance(timeScale);
    }

    StandInOpponent& Opponent(glm::vec3 at)
    {
        Engine::GameObject& object = world.CreateObject("Opponent");
        object.SetActive(false);
        object.SetLayer(Engine::LayerTable::Project().NameToLayer("Computer Player"));
        object.GetTransform().SetParent(&level->GetTransform(), false);
        object.GetTransform().SetPosition(at);
        auto* body = object.AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        auto* capsule = object.AddComponent<Engine::CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        auto* opponent = object.AddComponent<StandInOpponent>();
        context.InjectComponent(*opponent);
        object.SetActive(true);
        return *opponent;
    }

    std::shared_ptr<DefaultNamespace::TimeScaleController> timeScale;
};

} // namespace PlayerTests
