/*
 * Rebuilds the rotation from the stored direction in LateUpdate, overwriting whatever turned the
 * object earlier in the frame.
 */
#include "game/Presentation/PersistentRotation.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"

namespace DefaultNamespace::Assets::Game::Scripts
{

VL_REGISTER_COMPONENT(PersistentRotation);

void PersistentRotation::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "lookRotation", lookRotation);
    Engine::Field(visitor, "isLocal", isLocal);
}

void PersistentRotation::LateUpdate()
{
    // Used as a local rotation, the same quaternion still turns with the parent; as a world
    // rotation it does not.
    const glm::quat rotation = Engine::Math::LookRotation(lookRotation, Engine::Math::cUp);
    if (isLocal)
        GetTransform().SetLocalRotation(rotation);
    else
        GetTransform().SetRotation(rotation);
}

} // namespace DefaultNamespace::Assets::Game::Scripts
