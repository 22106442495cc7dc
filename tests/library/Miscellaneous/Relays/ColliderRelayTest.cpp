/*
 * Checks that a relay passes its object's physics contacts on to subscribers, by pushing a ball
 * along x into a trigger on one side or a solid wall on the other. The physics system is handed to
 * the runtime, so each RunFrame moves the ball and raises the contacts. Subscriptions last as long
 * as their ScopedConnection, so the tests hold each one in a local. The last test destroys objects
 * from inside a handler and then counts the events that still arrive.
 */
#include "library/Miscellaneous/Relays/ColliderRelay.h"

#include "engine/app/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using LibraryOrlix::Miscellaneous::Relays::ColliderRelay;

// A trigger volume on a child object with a relay, and a ball that is
// pushed through it, as an obstacle's trigger and the player would be.
class ColliderRelayTest : public testing::Test
{
protected:
    ColliderRelayTest()
    {
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        runtime.SetPhysics(&physics);
        Engine::GameObject& obstacle = world.CreateObject("Obstacle");
        Engine::GameObject& volume = world.CreateObject("Trigger", &obstacle.GetTransform());
        // The trigger spans x from 2 to 4, so the ball of radius 0.3, starting at the origin,
        // touches it from about x = 1.7 to 4.3.
        volume.GetTransform().SetPosition({3, 0, 0});
        Engine::BoxCollider* box = volume.AddComponent<Engine::BoxCollider>();
        box->SetSize({2, 2, 2});
        box->SetTrigger(true);
        relay = volume.AddComponent<ColliderRelay>();

        Engine::GameObject& wall = world.CreateObject("Wall");
        // The wall's near face is at x = -2.5, which the ball meets at about x = -2.2.
        wall.GetTransform().SetPosition({-3, 0, 0});
        wall.AddComponent<Engine::BoxCollider>()->SetSize({1, 4, 4});
        wallRelay = wall.AddComponent<ColliderRelay>();

        ball = &world.CreateObject("Ball");
        ball->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
        body = ball->AddComponent<Engine::Rigidbody>();
        // Without gravity the ball stays on the x axis, level with both targets.
        body->SetUseGravity(false);
    }

    // Pushes the ball at `speed` along x for `frames` frames.
    void Push(float speed, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The velocity is set anew before each frame, so a contact that slowed the ball
            // doesn't end the push.
            body->SetVelocity({speed, 0, 0});
            runtime.RunFrame(0.02f);
        }
    }

    Engine::Runtime runtime;
    // The world belongs to the runtime and the physics system is built on it, so these three
    // members must stay in this order.
    Engine::World& world = runtime.GetWorld();
    Engine::PhysicsSystem physics{world};
    ColliderRelay* relay = nullptr;
    ColliderRelay* wallRelay = nullptr;
    Engine::GameObject* ball = nullptr;
    Engine::Rigidbody* body = nullptr;
};

TEST_F(ColliderRelayTest, ForwardsTriggerEnterStayAndExitWithTheOtherCollider)
{
    std::vector<std::string> heard;
    int stays = 0;
    Engine::ScopedConnection trigger = relay->Trigger.Subscribe(
        [&](Engine::Collider* other, bool enter) {
            // The collider comes as a pointer here and a null one is recorded as "gone", while the
            // stay event below hands over a reference.
            heard.push_back(std::string(enter ? "enter " : "exit ") +
                            (other ? other->Owner().Name() : "gone"));
        });
    Engine::ScopedConnection stay = relay->TriggerStay.Subscribe(
        [&](Engine::Collider& other)
        {
            EXPECT_EQ(other.Owner().Name(), "Ball");
            ++stays;
        });
    // 5 m/s for 60 frames of 0.02 s is 6 m, well past the far side at 4.3 m.
    Push(5.0f, 60); // through the 2 m box and out again
    EXPECT_EQ(heard, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_GT(stays, 5) << "a stay each physics step while inside";
}

TEST_F(ColliderRelayTest, ForwardsCollisionsAndCallsATwiceSubscribedHandlerTwice)
{
    std::vector<std::string> heard;
    auto note = [&](const Engine::Collision& collision, bool enter)
    { heard.push_back(std::string(enter ? "begin " : "end ") + collision.gameObject->Name()); };
    Engine::ScopedConnection first = wallRelay->Collision.Subscribe(note);
    Engine::ScopedConnection second = wallRelay->Collision.Subscribe(note);
    // The ball covers 0.1 m a frame and reaches the wall after about 22 frames; the rest press it
    // against the wall without a further "begin".
    Push(-5.0f, 40); // into the wall
    Push(5.0f, 20);  // and away from it
    EXPECT_EQ(heard, (std::vector<std::string>{"begin Ball", "begin Ball", "end Ball", "end Ball"}));
}

TEST_F(ColliderRelayTest, WithoutSubscribersContactsChangeNothingAndAnInstanceStartsWithout)
{
    int calls = 0;
    Engine::ScopedConnection trigger = relay->Trigger.Subscribe([&](Engine::Collider*, bool) { ++calls; });
    // The copy is made while the original still has its subscriber, otherwise a count of zero
    // would prove nothing.
    Engine::GameObject* copy = world.Instantiate(relay->Owner());
    ColliderRelay* copied = copy->GetComponent<ColliderRelay>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Trigger.SubscriberCount(), 0u)
        << "a template copy hears nothing its original asked for";
    // Assigning an empty connection drops the subscription, so the push below runs with the
    // handler removed.
    trigger = Engine::ScopedConnection();
    Push(5.0f, 60);
    EXPECT_EQ(calls, 0);
}

// A pickup or a hazard removes itself on contact: the relay's object, or the
// other's, destroyed from inside the handler ends the relay's events there.
TEST_F(ColliderRelayTest, ASubscriberMayDestroyTheRelaysObjectOrTheOtherOne)
{
    // The order of the passes matters: the first destroys the trigger object and leaves the ball,
    // which the second still needs for its way to the wall.
    for (const bool destroyRelay : {true, false})
    {
        SCOPED_TRACE(destroyRelay ? "the relay's object" : "the other's object");
        ColliderRelay* const watched = destroyRelay ? relay : wallRelay;
        // The raw pointer can't tell whether its relay still exists after the destruction; this
        // reference can.
        const Engine::Ref<ColliderRelay> ref(*watched);
        int events = 0;
        auto destroy = [&, destroyRelay](Engine::GameObject& other)
        {
            ++events;
            world.Destroy(destroyRelay ? watched->Owner() : other);
        };
        Engine::ScopedConnection trigger =
            watched->Trigger.Subscribe([&](Engine::Collider* other, bool) { destroy(other->Owner()); });
        // Both events lead to the same handler because the trigger's relay reports through the
        // first and the solid wall's through this one.
        Engine::ScopedConnection collision = watched->Collision.Subscribe(
            [&](const Engine::Collision& contact, bool) { destroy(*contact.gameObject); });
        // Through the trigger first, then back into the wall; the ball may go
        // on the way.
        const Engine::Ref<Engine::Rigidbody> ball(*body);
        // The loop runs on for ten frames after the first event, so a second one would be caught.
        // It ends at once if the ball is destroyed, and after 200 frames if nothing is hit.
        for (int i = 0, after = 0; i < 200 && ball.IsValid() && after<10; ++i, after += events> 0 ? 1 : 0)
        {
            ball->SetVelocity({destroyRelay ? 5.0f : -5.0f, 0, 0});
            runtime.RunFrame(0.02f);
        }
        EXPECT_EQ(events, 1);
        EXPECT_EQ(ref.IsValid(), !destroyRelay);
    }
}

} // namespace
