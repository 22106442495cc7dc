#pragma once

#include "tests/game/Opponents/OpponentFixture.h"

#include "game/Opponents/ComputerPlayerController.h"
#include "game/Session/TimeScaleController.h"

#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace PlayerTests
{

// The opponents' level of OpponentFixture with the game's time-scale owner
// bound (so blows freeze time). Opponents stand under the level root, where
// the player's aim assist looks for them, without control (they neither see
// nor shoot), facing +z, away from the player who comes from behind.
class CombatFixture : public OpponentTests::OpponentFixture
{
protected:
    CombatFixture()
    {
        timeScale = std::make_shared<DefaultNamespace::TimeScaleController>(
            std::shared_ptr<Engine::Time>(&runtime.GetTime(), [](Engine::Time*) {}));
        context.BindInstance(timeScale);
    }

    ComputerPlayerController& Opponent(glm::vec3 at, float yawDegrees = 0.0f)
    {
        ComputerPlayerController& opponent = OpponentFixture::Opponent(at, yawDegrees);
        opponent.GetTransform().SetParent(&level->GetTransform(), true);
        return opponent;
    }

    // The melee impacts the strikes left under the level's runtime root.
    struct Impact
    {
        glm::vec3 point;
        glm::vec3 facing;
    };
    std::vector<Impact> Impacts()
    {
        std::vector<Impact> impacts;
        for (Engine::Transform* child : level->RuntimeGeneratedRootTransform().Children())
            if (std::string_view(child->Owner().Name()).starts_with("Melee Impact") &&
                !child->Owner().IsDestroyPending())
                impacts.push_back({child->Position(), child->Forward()});
        return impacts;
    }

    std::shared_ptr<DefaultNamespace::TimeScaleController> timeScale;
};

} // namespace PlayerTests
