#pragma once

#include "game/Autopilot/AutopilotStep.h"

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace DefaultNamespace
{

// A route the autopilot can play through this level, authored in the level
// file: its name (what `--autopilot NAME` picks), its steps in order, and
// how much game time the whole run may take. It does nothing in play.
class AutopilotRoute final : public Engine::Component
{
    VL_COMPONENT(AutopilotRoute)

public:
    std::string routeName;
    std::vector<AutopilotStep> steps;
    float timeout = 60.0f;

    void Reflect(Engine::FieldVisitor& visitor) override;
};

} // namespace DefaultNamespace
