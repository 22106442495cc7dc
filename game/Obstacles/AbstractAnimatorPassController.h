#pragma once

#include "game/Obstacles/AbstractAnimatedPassController.h"

#include "engine/animation/Animator.h"

namespace DefaultNamespace
{

// The passes whose path is a clip of the obstacle's own animator: Play sets
// the obstacle's trigger, and the clip raises OnFinish at the end of the
// path on this object, where the animator must sit.
class AbstractAnimatorPassController : public AbstractAnimatedPassController
{
public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    void Play() override;
    float ExpectedDuration() const override;
    void CheckAuthored(Engine::GameObject& root, std::vector<std::string>& problems) const override;

    // The animator trigger that starts this obstacle's path.
    virtual const char* TriggerName() const = 0;

    Engine::Ref<Engine::Animator> animator;
};

} // namespace DefaultNamespace
