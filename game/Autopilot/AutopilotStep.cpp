/*
 * Visits the same eight fields for every step, whatever its kind, so a step can carry values its
 * kind does not use, such as a Wait's target.
 */
#include "game/Autopilot/AutopilotStep.h"

namespace DefaultNamespace
{

void AutopilotStep::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "kind", kind);
    Engine::Field(visitor, "position", position);
    Engine::Field(visitor, "radius", radius);
    Engine::Field(visitor, "direction", direction);
    Engine::Field(visitor, "magnitude", magnitude);
    Engine::Field(visitor, "seconds", seconds);
    Engine::Field(visitor, "state", state);
    Engine::Field(visitor, "target", target);
}

} // namespace DefaultNamespace
