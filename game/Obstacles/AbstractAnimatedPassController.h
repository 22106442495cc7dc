#pragma once

#include "game/Obstacles/TriggerPlayerController.h"

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/content/IAuthoredCheck.h"
#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <vector>

namespace DefaultNamespace
{

// An obstacle that carries the player along a fixed path: its `Point` is
// moved by the obstacle's own animation (or a spline follower) once Play is
// called, and Finish is raised when the path ends, which is when the
// player's pass state launches the player and hands back to movement.
class AbstractAnimatedPassController : public TriggerPlayerController,
                                       public Engine::IAnimationEventReceiver,
                                       public Engine::IAuthoredCheck
{
public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    Engine::GameObject* Point() const { return point.Get(); }
    Engine::Event<> Finish;

    virtual void Play() = 0;
    void OnFinish() { Finish.Invoke(); }

    // How long a pass should take at most, in game time: the state gives up
    // waiting for Finish after this, so broken content never keeps the
    // player on the obstacle. 0 when the controller cannot tell.
    virtual float ExpectedDuration() const = 0;

    void OnAnimationEvent(std::string_view function, std::string_view argument, bool hasArgument) override;
    void CheckAuthored(Engine::GameObject& root, std::vector<std::string>& problems) const override;

    Engine::Ref<Engine::GameObject> point;

protected:
    void OnExit(HumanPlayerController&) override {}
    void Start() override;
};

} // namespace DefaultNamespace
