#pragma once

#include "game/Obstacles/TriggerPlayerController.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <glm/vec3.hpp>

#include <memory>

namespace DefaultNamespace
{

struct Settings;

// A cover wall. Its node is the cover frame: local +x runs along the wall,
// local +z points from the wall to the side the player crouches on, and
// the player's soles sit on its local plane z = 0. The box (the trigger)
// sets the slide range and, with the tuning's offset, the places the player
// hops to around either end. A movable wall has a dynamic body the player
// shoves by holding the stick into it; its solid collider (on a layer that
// stops shots) is what actually hides the player.
class CoverController final : public TriggerPlayerController
{
    VL_COMPONENT(CoverController)

public:
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    Engine::BoxCollider* BoxCollider() const { return boxCollider.Get(); }
    Engine::Rigidbody* Rigidbody() const { return body.Get(); }
    bool Movable() const { return movable; }
    void SetMovable(bool value) { movable = value; }
    CoverController* TransitionToLeft() const { return transitionToLeft.Get(); }
    CoverController* TransitionToRight() const { return transitionToRight.Get(); }
    const std::shared_ptr<Settings>& GetSettings() const { return settings; }

    // Half the wall's length: how far the ends lie from the box centre.
    float BreakOutXOffset() const;
    // The box centre moved out by the tuning's depth offset (local).
    glm::vec3 BaseBreakOutPosition() const;
    // Where the hop around the right (local +x) or left end lands (world).
    glm::vec3 BreakOutPositionRight() const;
    glm::vec3 BreakOutPositionLeft() const;
    // Whether the side break-out reads the stick in the wall's frame: asked
    // for, or forced for walls turned far from the standard yaw of 180°,
    // where screen directions no longer match the wall's ends.
    bool UseTransformedJoystickForBreakOut() const;

    void OnEnter(HumanPlayerController& player) override;
    void OnExit(HumanPlayerController& player) override;

    Engine::Ref<Engine::BoxCollider> boxCollider;
    Engine::Ref<Engine::Rigidbody> body;
    bool movable = false;
    bool useTransformedJoystickForBreakOut = false;
    Engine::Ref<CoverController> transitionToLeft;
    Engine::Ref<CoverController> transitionToRight;

protected:
    void Awake() override;
    // The capsule shrinks in cover; a volume that only held its top would
    // report an exit though the player never moved. The visit lasts while
    // the player's footprint is inside the box, and through a hop around
    // one of its ends.
    bool HoldsVisit(const HumanPlayerController& player) const override;

private:
    glm::vec3 BreakOutOffset() const;

    std::shared_ptr<Settings> settings;
};

} // namespace DefaultNamespace
