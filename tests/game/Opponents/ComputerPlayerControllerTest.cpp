#include "tests/game/Opponents/OpponentFixture.h"

#include "game/Opponents/States/ComputerDieState.h"
#include "game/Opponents/States/ComputerIdleState.h"
#include "game/Opponents/States/ComputerWalkState.h"
#include "library/StateMachine/StateMachineController.h"

#include "engine/physics/BoxCollider.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/rig/Ragdoll.h"
#include "engine/spline/SplineFollower.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace
{

using DefaultNamespace::ComputerIdleState;
using DefaultNamespace::ComputerWalkState;
using OpponentTests::OpponentFixture;

class ComputerPlayerControllerTest : public OpponentFixture
{
protected:
    // A wall on "Default", a layer the sight ray stops at.
    void Wall(const glm::vec3& centre, const glm::vec3& size)
    {
        Engine::GameObject& wall = world.CreateObject("Wall");
        wall.GetTransform().SetPosition(centre);
        wall.AddComponent<Engine::BoxCollider>()->SetSize(size);
    }
};

TEST_F(ComputerPlayerControllerTest, TheGuardTemplateWiresItsContextGunEyeAndLook)
{
    Player();
    ComputerPlayerController& self = Opponent();
    ASSERT_NE(self.StateMachine(), nullptr);
    EXPECT_EQ(self.StateMachine()->CurrentState(), nullptr) << "no behaviour before the level gives control";
    ASSERT_NE(self.Weapon(), nullptr);
    EXPECT_EQ(self.Weapon()->Owner().Layer(), Layer("Computer Player")) << "the gun takes the hand's layer";
    ASSERT_NE(self.EyePosition(), nullptr);
    EXPECT_EQ(self.EyePosition()->Name(), "Eye");
    EXPECT_NEAR(Eye(self).y, 1.6f, 0.15f);
    EXPECT_NE(self.CurrencySpawnPosition(), nullptr);
    EXPECT_NE(self.DropPoint(), nullptr);
    auto* visual = self.Owner().GetComponent<Engine::CharacterVisual>();
    EXPECT_EQ(visual->ActiveRigSkin()->Owner().Name(), "Skin Guard") << "not the player's look";
    EXPECT_FALSE(self.BodyParts().empty());

    self.SetControl(true);
    EXPECT_TRUE(self.StateMachine()->IsIn<ComputerIdleState>()) << "no path: it stands guard";
    self.SetControl(false);
    EXPECT_EQ(self.StateMachine()->CurrentState(), nullptr);
}

TEST_F(ComputerPlayerControllerTest, APatrollerWalksItsPathAndACrouchedGuardCrouchesWhileThePlayerIsFar)
{
    Player({0, 0, 9});
    ComputerPlayerController& patroller = Opponent({-3, 0, -4}, 0.0f, "Patroller");
    ASSERT_NE(patroller.SplinePath(), nullptr);
    patroller.SetControl(true);
    EXPECT_TRUE(patroller.StateMachine()->IsIn<ComputerWalkState>());

    settings->computerSightDistance = 3.0f; // the player at 9 m is out of reach
    ComputerPlayerController& crouched = Opponent({3, 0, -4}, 180.0f, "Crouched");
    EXPECT_TRUE(crouched.CrouchWhenPlayerOutOfReach());
    crouched.SetControl(true);
    const float standing = crouched.GetColliderController()->Owner().GetTransform().LocalScale().y;
    Frames(60);
    EXPECT_TRUE(crouched.GetAnimator()->GetBool("crouch"));
    EXPECT_NEAR(crouched.GetColliderController()->Owner().GetTransform().LocalScale().y,
                standing * settings->crouchColliderHeightMultiplier, 1e-4f)
        << "the capsule shrinks once the crouch plays";
    settings->computerSightDistance = 20.0f;
    Frames(2);
    EXPECT_FALSE(crouched.GetAnimator()->GetBool("crouch"));
    EXPECT_NEAR(crouched.GetColliderController()->Owner().GetTransform().LocalScale().y, standing, 1e-4f);
}

} // namespace
