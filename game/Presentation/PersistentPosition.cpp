#include "game/Presentation/PersistentPosition.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace DefaultNamespace::Assets::Game::Scripts
{

VL_REGISTER_COMPONENT(PersistentPosition);

void PersistentPosition::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "offset", offset);
    Engine::Field(visitor, "parent", parent);
}

void PersistentPosition::LateUpdate()
{
    // A parent that went away leaves the object where it last stood.
    if (parent.IsValid())
        GetTransform().SetPosition(parent->GetTransform().Position() + offset);
}

} // namespace DefaultNamespace::Assets::Game::Scripts
