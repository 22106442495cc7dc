/*
 * Registers the route component and hands its name, steps and timeout to a field visitor under
 * fixed string keys.
 */
#include "game/Autopilot/AutopilotRoute.h"

#include "engine/content/ComponentRegistry.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(AutopilotRoute);

void AutopilotRoute::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "routeName", routeName);
    Engine::Field(visitor, "steps", steps);
    Engine::Field(visitor, "timeout", timeout);
}

} // namespace DefaultNamespace
