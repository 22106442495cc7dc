#pragma once

#include "engine/physics/IPhysicsListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "library/LevelManagement/Model/AbstractLevel.h"

namespace DefaultNamespace
{

// The finish point of a level until the finish gate with its chest takes
// its place: the living player entering this trigger wins the level. A
// dead body rolling in, or anything else, does nothing; a level that is
// not running (before its start, after its end) ignores it.
class LevelFinishTrigger final : public Engine::Component, public Engine::IPhysicsListener
{
    VL_COMPONENT(LevelFinishTrigger)

public:
    void Inject(Engine::Injection& injection) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel> level;
};

} // namespace DefaultNamespace
