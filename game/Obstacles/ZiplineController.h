#pragma once

#include "game/Obstacles/AbstractAnimatedPassController.h"

#include "engine/spline/SplineFollower.h"

#include <glm/vec3.hpp>

namespace DefaultNamespace
{

// The zipline: its cable is a spline path, and a follower on it carries the
// trolley with `Point` (where the hanging player's feet go) below it. The
// ride starts where the player grabbed the cable and launches the player at
// the cable's end.
class ZiplineController final : public AbstractAnimatedPassController
{
    VL_COMPONENT(ZiplineController)

public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    void Play() override;
    float ExpectedDuration() const override;
    // Puts the trolley at the cable point nearest to where a player at
    // `position` holds the cable (the hands are as far above the feet as
    // the trolley is above `Point`).
    void WindSplineToPoint(const glm::vec3& position);
    void CheckAuthored(Engine::GameObject& root, std::vector<std::string>& problems) const override;

    Engine::Ref<Engine::SplineFollower> splineController;

protected:
    void Start() override;
    void OnEnter(HumanPlayerController& player) override;

private:
    Engine::ScopedConnection endConnection;
};

} // namespace DefaultNamespace
