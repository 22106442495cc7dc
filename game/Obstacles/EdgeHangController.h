#pragma once

#include "game/Obstacles/EdgeHangAnimatorRelay.h"
#include "game/Obstacles/TriggerPlayerController.h"

#include "engine/animation/Animator.h"
#include "engine/content/IAuthoredCheck.h"
#include "engine/core/Event.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace DefaultNamespace
{

// A ledge that catches the player running into its trigger: the player
// hangs at `HangPoint`'s height and depth, shuffles along the trigger box's
// x, and climbs when the stick is held toward the top (the ledge's +z). The
// climb is the ledge's own rig: placed where the player hangs, its "climb"
// clip carries `Point` up and over the edge, and its OnFinish (through the
// rig's relay) is this ledge's Finish.
//
// The hanging pull moves the player in world y and z, so a ledge must run
// along world x (turned 0° or 180°).
class EdgeHangController final : public TriggerPlayerController, public Engine::IAuthoredCheck
{
    VL_COMPONENT(EdgeHangController)

public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    Engine::Event<> Finish;
    Engine::GameObject* HangPoint() const { return hangPoint.Get(); }
    Engine::GameObject* Point() const { return point.Get(); }
    Engine::BoxCollider* BoxCollider() const;

    // Places the rig at `startPosition` and starts its climb.
    void Play(const glm::vec3& startPosition);
    // The climb clip's length, or 0 when the rig cannot tell.
    float ExpectedDuration() const;

    void OnEnter(HumanPlayerController& player) override;
    void OnExit(HumanPlayerController&) override {}
    void CheckAuthored(Engine::GameObject& root, std::vector<std::string>& problems) const override;

    Engine::Ref<Engine::GameObject> hangPoint;
    Engine::Ref<Engine::GameObject> point;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<EdgeHangAnimatorRelay> relay;

protected:
    void Start() override;

private:
    Engine::ScopedConnection relayConnection;
};

} // namespace DefaultNamespace
