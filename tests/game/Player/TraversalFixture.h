#pragma once

#include "tests/game/Player/HumanPlayerFixture.h"

#include "game/Obstacles/BalanceController.h"
#include "game/Obstacles/CoverController.h"
#include "game/Player/ColliderController.h"

#include "engine/math/Math.h"

#include <functional>

namespace PlayerTests
{

// The player's course with obstacles placed from their shipped templates,
// and the thumb gestures of traversal: hold a direction, move the held
// finger, let go. Screen up is world +z, right world +x.
class TraversalFixture : public HumanPlayerFixture
{
protected:
    template <class T>
    T& Place(const char* templatePath, glm::vec3 at, float yawDegrees)
    {
        Engine::LoadErrors errors;
        Engine::Ref<Engine::GameObject> original = resources->Template(templatePath, errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().Text());
        Engine::GameObject* copy = context.Instantiate(*original);
        copy->GetTransform().SetPositionAndRotation(at,
                                                    Engine::Math::AngleAxis(yawDegrees, Engine::Math::cUp));
        T* found = copy->GetComponent<T>();
        EXPECT_NE(found, nullptr) << templatePath;
        return *found;
    }
    DefaultNamespace::CoverController& Wall(glm::vec3 at, float yaw = 180.0f)
    {
        return Place<DefaultNamespace::CoverController>("Templates/Obstacles/CoverWall", at, yaw);
    }
    DefaultNamespace::CoverController& MovableWall(glm::vec3 at, float yaw = 180.0f)
    {
        return Place<DefaultNamespace::CoverController>("Templates/Obstacles/MovableCoverWall", at, yaw);
    }
    DefaultNamespace::BalanceController& Beam(glm::vec3 at, float yaw = 0.0f)
    {
        return Place<DefaultNamespace::BalanceController>("Templates/Obstacles/BalanceBeam", at, yaw);
    }

    // The player given control at `at`, the level running.
    DefaultNamespace::HumanPlayerController& Play(glm::vec3 at = {0, 0, 0})
    {
        DefaultNamespace::HumanPlayerController& self = Spawn(at);
        level->StartLevel();
        self.SetControl(true);
        Frames(1);
        return self;
    }

    // The thumb lands and holds `offset` pixels away (screen y up).
    void Hold(glm::vec2 offset, int frames)
    {
        if (!fingerDown)
        {
            device->PointerDown(1, cFingerStart);
            Frames(1);
            fingerDown = true;
        }
        device->PointerMove(1, cFingerStart + offset);
        Frames(frames);
    }
    // Holds until `done` or `limit` frames; returns whether it happened.
    bool HoldUntil(glm::vec2 offset, int limit, const std::function<bool()>& done)
    {
        Hold(offset, 0);
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
    void LetGo(int frames = 1)
    {
        if (fingerDown)
            device->PointerUp(1, cFingerStart);
        fingerDown = false;
        Frames(frames);
    }

    glm::vec3 Position() const { return player->GetTransform().Position(); }
    float CapsuleScale() const { return player->GetColliderController()->GetTransform().LocalScale().y; }
    DefaultNamespace::EPlayerStateKind Kind() const { return player->CurrentStateKind(); }

    static constexpr glm::vec2 cFingerStart{270, 300};
    static constexpr glm::vec2 cUp{0, 100};
    static constexpr glm::vec2 cDown{0, -100};
    static constexpr glm::vec2 cLeft{-100, 0};
    static constexpr glm::vec2 cRight{100, 0};
    bool fingerDown = false;
};

} // namespace PlayerTests
