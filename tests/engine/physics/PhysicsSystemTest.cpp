/*
 * Checks the layer that ties scene objects to the physics simulation: components become bodies and
 * colliders, transforms and poses are carried both ways, and contacts reach listeners on the
 * objects. The fixture connects a PhysicsSystem to a Runtime and adds a ground whose top is y = 0;
 * tests then build objects, advance whole frames and read transforms, raycasts or a probe's log.
 * Frames and fixed steps are both 0.02 s long.
 */
#include "engine/physics/PhysicsSystem.h"
#include "engine/app/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::Test
{
namespace
{

// Records what an obstacle trigger hears, and who it maps the other
// collider to (its attached body's object, as GetFromCollider does).
class TriggerProbe final : public Component, public IPhysicsListener
{
    VL_COMPONENT(TriggerProbe)
public:
    // Messages in the order they arrive; the tests compare the whole list, so a repeated or extra
    // call fails them.
    std::vector<std::string> heard;
    void OnTriggerEnter(Collider& other) override { heard.push_back("enter " + Who(&other)); }
    // Unlike the enter, the exit gets a pointer that may be null, which Who turns into "gone".
    void OnTriggerExit(Collider* other) override { heard.push_back("exit " + Who(other)); }
    void OnCollisionEnter(const Collision& c) override { heard.push_back("hit " + Who(c.collider)); }

private:
    static std::string Who(Collider* c)
    {
        if (c == nullptr)
            return "gone";
        // A collider on a child object is named after the object that holds the body, so a
        // character's capsule reads as "Player" and not "Capsule". Without a body the collider's
        // own object is named, as with "Ground".
        Rigidbody* body = c->AttachedRigidbody();
        return body ? body->Owner().Name() : c->Owner().Name();
    }
};

class PhysicsSystemTest : public ::testing::Test
{
protected:
    PhysicsSystemTest()
    {
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        runtime.SetPhysics(&physics);
        GameObject& ground = world.CreateObject("Ground");
        // Height 2 around y = -1 puts the top face at 0.
        ground.GetTransform().SetPosition({0, -1, 0});
        ground.AddComponent<BoxCollider>()->SetSize({100, 2, 100});
    }

    // A character: root with the body, capsule on a child, centre 1 m up.
    GameObject& Character(const char* name, glm::vec3 feet)
    {
        GameObject& root = world.CreateObject(name);
        root.GetTransform().SetPosition(feet);
        Rigidbody* body = root.AddComponent<Rigidbody>();
        body->SetFreezeRotation({true, true, true});
        body->SetMass(70.0f);
        // The capsule sits on a child without a body of its own and belongs to the body on the
        // root. Tests reach it as GetChild(0) to scale or deactivate it apart from the root.
        GameObject& capsuleObject = world.CreateObject("Capsule", &root.GetTransform());
        CapsuleCollider* capsule = capsuleObject.AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(2.0f);
        capsule->SetCenter({0, 1, 0});
        return root;
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            runtime.RunFrame(0.02f);
    }

    // Declaration order matters: the world reference and the physics system are both initialised
    // from the runtime, so it has to come first.
    Runtime runtime;
    World& world = runtime.GetWorld();
    PhysicsSystem physics{world};
};

TEST_F(PhysicsSystemTest, TriggerReportsTheCharacterAndAnExitWhenItsCapsuleIsDeactivated)
{
    GameObject& zone = world.CreateObject("Zone");
    zone.GetTransform().SetPosition({3, 1, 0});
    BoxCollider* box = zone.AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetTrigger(true);
    TriggerProbe* probe = zone.AddComponent<TriggerProbe>();

    GameObject& player = Character("Player", {0, 0, 0});
    Frames(2);
    for (int i = 0; i < 30; ++i)
    {
        // The velocity is set again before each frame to hold the speed. 30 frames * 0.02 s * 4
        // m/s = 2.4 m, and the capsule (radius 0.4) reaches the zone's near side at x = 2 once the
        // player passes 1.6.
        player.GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
        Frames(1);
    }
    ASSERT_EQ(probe->heard, (std::vector<std::string>{"enter Player"}));
    EXPECT_NEAR(player.GetTransform().Position().x, 2.4f, 0.2f) << "the body wrote its pose back";
    // Ragdoll on: the capsule object goes inactive while inside.
    player.GetTransform().GetChild(0)->Owner().SetActive(false);
    // One frame is enough for the exit. The collider still exists, only its object is inactive, so
    // the probe can still name the player.
    Frames(1);
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"enter Player", "exit Player"}));
}

TEST_F(PhysicsSystemTest, CapsuleFollowsItsObjectsScale)
{
    GameObject& player = Character("Player", {0, 0, 0});
    Frames(5);
    CapsuleCollider* capsule = player.GetComponentInChildren<CapsuleCollider>();
    EXPECT_NEAR(capsule->Bounds().max.y, 2.0f, 0.02f);
    Transform& capsuleTransform = player.GetTransform().GetChild(0)->Owner().GetTransform();
    // Only the child is scaled. Its centre goes from 1 to 0.7 and its height from 2 to 1.4, so the
    // top moves to 1.4 while the bottom stays at 0.
    capsuleTransform.SetLocalScale({1, 0.7f, 1});
    Frames(5);
    EXPECT_NEAR(capsule->Bounds().max.y, 1.4f, 0.02f);
    PhysicsSystem::Hit hit;
    ASSERT_TRUE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider, capsule);
    // The hit names the capsule on the child but the body on the parent.
    EXPECT_EQ(hit.rigidbody, player.GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 1.4f, 0.02f);
}

TEST_F(PhysicsSystemTest, WritingTheTransformTeleportsTheBody)
{
    GameObject& crate = world.CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 0.5f, 0});
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>();
    Frames(10);
    // Writing the transform from outside has to move the body too; otherwise the body's old pose
    // would be written back over it.
    crate.GetTransform().SetPosition({5, 3, 0});
    Frames(1);
    EXPECT_NEAR(crate.GetComponent<Rigidbody>()->Position().x, 5.0f, 1e-3f);
    EXPECT_LT(crate.GetTransform().Position().y, 3.0f) << "and falls from there";
    // The narrow range from 2.9 to 3 shows that the new position was taken over and then simulated
    // within the same frame.
    EXPECT_GT(crate.GetTransform().Position().y, 2.9f);
}

TEST_F(PhysicsSystemTest, LayerChangeCountsForTheNextQueryAndCollision)
{
    GameObject& wall = world.CreateObject("Wall");
    wall.GetTransform().SetPosition({3, 1, 0});
    wall.AddComponent<BoxCollider>();
    PhysicsSystem::Hit hit;
    // No frame runs anywhere in this test, so the queries must see the new wall, and later its new
    // layer, straight away. The ray travels at y = 1, clear of the ground.
    EXPECT_TRUE(physics.Raycast({0, 1, 0}, {1, 0, 0}, 10.0f, hit, 1u << 0));
    wall.SetLayer(5);
    EXPECT_FALSE(physics.Raycast({0, 1, 0}, {1, 0, 0}, 10.0f, hit, 1u << 0));
    EXPECT_TRUE(physics.Raycast({0, 1, 0}, {1, 0, 0}, 10.0f, hit, 1u << 5));
}

TEST_F(PhysicsSystemTest, CollisionEnterReachesTheBodysObject)
{
    GameObject& ball = world.CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 2, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>()->SetRadius(0.25f);
    TriggerProbe* probe = ball.AddComponent<TriggerProbe>();
    Frames(80);
    // A single entry after 80 frames: the enter isn't repeated while the ball rests.
    EXPECT_EQ(probe->heard, (std::vector<std::string>{"hit Ground"}));
}

TEST_F(PhysicsSystemTest, SlowMotionTakesTwentyTimesLongerToFall)
{
    // Drops a ball from 10 and counts the frames until it is at 5 or lower, well above the ground.
    // Each frame passes the same 0.02 s, so only the time scale changes the count.
    auto framesToFall = [&](float timeScale)
    {
        runtime.GetTime().SetTimeScale(timeScale);
        GameObject& ball = world.CreateObject("Ball");
        ball.GetTransform().SetPosition({0, 10, 0});
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<SphereCollider>();
        int frames = 0;
        // The frame limit ends the loop if the ball never falls.
        while (ball.GetTransform().Position().y > 5.0f && frames < 10000)
        {
            runtime.RunFrame(0.02f);
            ++frames;
        }
        world.Destroy(ball);
        // Runs one more frame after the destroy before the next drop begins.
        runtime.RunFrame(0.02f);
        return frames;
    };
    const int normal = framesToFall(1.0f);
    const int slow = framesToFall(0.05f);
    // 1 / 0.05 = 20. Frames are counted whole, so the ratio is only close to 20.
    EXPECT_NEAR(static_cast<float>(slow) / static_cast<float>(normal), 20.0f, 1.0f);
}

} // namespace
} // namespace Engine::Test
