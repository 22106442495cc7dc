/*
 * These tests drive a player on the combat fixture's level with scripted finger input, step frames
 * until the throw state appears, and then check the hold, the release, the flight and the break.
 * RunForward leaves finger 1 down, so a test that steers has to lift it before it can press again.
 * A throwable can be destroyed while a test is still running, so checks on its later life go
 * through an Engine::Ref and ask IsValid first. The last test skips the throw and builds its
 * shards by hand.
 */
#include "tests/game/Player/CombatFixture.h"

#include "game/Opponents/Throwable/ShardView.h"
#include "game/Opponents/Throwable/ThrowableController.h"
#include "game/Player/States/DefaultMoveState.h"
#include "game/Player/States/ThrowState.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace
{

using DefaultNamespace::ComputerPlayerController;
using DefaultNamespace::DefaultMoveState;
using DefaultNamespace::EPlayerStateKind;
using DefaultNamespace::HumanPlayerController;
using DefaultNamespace::ThrowState;
using DefaultNamespace::Throwable::ShardView;
using DefaultNamespace::Throwable::ThrowableController;
using PlayerTests::CombatFixture;

class ThrowStateTest : public CombatFixture
{
protected:
    // Copies the named template under the level's transform and then moves the copy into place.
    // The returned reference dangles once the object breaks.
    ThrowableController& Throwable(const char* look, glm::vec3 at)
    {
        Engine::LoadErrors errors;
        Engine::Ref<Engine::GameObject> original =
            resources->Template(std::string("Templates/Combat/") + look, errors);
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front().Text();
        Engine::GameObject* copy = context.Instantiate(*original, &level->GetTransform());
        copy->GetTransform().SetPosition(at);
        return *copy->GetComponent<ThrowableController>();
    }
    int Layer(const char* name) const { return Engine::LayerTable::Project().NameToLayer(name); }
    // The press gets a frame of its own before the 100-pixel move up. No frame runs after the
    // move, so it takes effect in the frames the caller runs next, and the finger stays down.
    void RunForward()
    {
        device->PointerDown(1, {270, 300});
        Frames(1);
        device->PointerMove(1, {270, 400});
    }
    // Frames until `done` holds (at most `limit`); whether it did.
    template <class F>
    bool Until(F done, int limit = 120)
    {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // test after the loop catches a change made by the last frame.
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
};

// Each look of throwable, in a level of its own.
class EveryThrowableTest : public ThrowStateTest, public testing::WithParamInterface<const char*>
{
};

TEST_P(EveryThrowableTest, RunningIntoItPicksItUpThrowsItAtTheAimedOpponentAndItShatters)
{
    const char* look = GetParam();
    {
        HumanPlayerController& self = Spawn();
        self.SetControl(true);
        ThrowableController& throwable = Throwable(look, {0, 0, 2.5f});
        ComputerPlayerController& opponent = Opponent({0.5f, 0, 6.5f});
        Engine::Ref<ThrowableController> held(&throwable);
        // Counted now because the throwable no longer exists when the shards are compared with
        // this number.
        const std::size_t pieces = throwable.visuals->GetTransform().ChildCount();
        ASSERT_GE(pieces, 4u) << "a throwable breaks into pieces";
        Frames(2);
        RunForward();
        ASSERT_TRUE(Until([&] { return State<ThrowState>() != nullptr; }));
        auto hand = context.InjectingContextFor(self.Owner())
                        .Resolve<Engine::Ref<Engine::GameObject>>("throwableContainer");
        EXPECT_EQ(State<ThrowState>()->Target(), &opponent) << "the aim assist's opponent";
        EXPECT_EQ(throwable.GetTransform().Parent(), &hand->GetTransform()) << "it is in the hand";
        EXPECT_TRUE(throwable.IsAttached());
        EXPECT_EQ(throwable.Owner().Layer(), Layer("Throwable Ignore Player"));
        EXPECT_TRUE(throwable.rigidbody->IsKinematic());
        device->PointerUp(1, {270, 400});

        // Validity is tested first so that a destroyed object ends the wait without being
        // dereferenced. The assertion that follows then tells a throw from a loss.
        ASSERT_TRUE(Until([&] { return !held.IsValid() || held->IsThrown(); }));
        ASSERT_TRUE(held.IsValid());
        const glm::vec3 velocity = held->rigidbody->Velocity();
        // Only the length is compared with the setting, since the direction is turned towards the
        // target.
        EXPECT_NEAR(glm::length(velocity), glm::length(settings->throwVelocity), 0.3f);
        // The line runs from the object to a point one unit above the opponent's origin. A dot
        // product of 0.98 allows about 11 degrees between it and the velocity.
        const glm::vec3 aim =
            opponent.GetTransform().Position() + glm::vec3(0, 1, 0) - held->GetTransform().Position();
        EXPECT_GT(glm::dot(glm::normalize(velocity), glm::normalize(aim)), 0.98f)
            << "thrown at the opponent's chest";
        EXPECT_FALSE(held->IsAttached());

        ASSERT_TRUE(Until([&] { return !held.IsValid(); }, 60)) << "it broke on the opponent";
        EXPECT_TRUE(opponent.IsDead());
        const std::vector<Impact> impacts = Impacts();
        ASSERT_EQ(impacts.size(), 1u);
        // The opponent stands at z 6.5 and the player started at z 0, so a blow along the flight
        // points towards +z.
        EXPECT_GT(impacts[0].facing.z, 0.0f) << "struck along the flight";
        EXPECT_LT(glm::distance(impacts[0].point, opponent.GetTransform().Position()), 1.5f);
        std::vector<ShardView*> shards =
            level->RuntimeGeneratedRootTransform().Owner().GetComponentsInChildren<ShardView>();
        EXPECT_EQ(shards.size(), pieces) << "every piece flies on as a shard, under the level's runtime root";
        // The first shard supplies the material the others are compared with. Holding the pointer
        // also keeps the colour readable after the 150 frames below, whatever has become of the
        // shards by then.
        Engine::MaterialPtr shared;
        for (ShardView* shard : shards)
        {
            EXPECT_EQ(shard->Owner().Layer(), Layer("Dead Player Fase 2"));
            ASSERT_NE(shard->Body(), nullptr);
            auto* renderer = shard->Owner().GetComponent<Engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            if (!shared)
                shared = renderer->SharedMaterial();
            EXPECT_EQ(renderer->SharedMaterial(), shared) << "one copy tints all the pieces";
        }
        EXPECT_TRUE(Until([&] { return State<DefaultMoveState>() != nullptr; })) << "the player runs on";
        // The release's two-second layer change finds nothing to change.
        Frames(150);
        // Still null if no shard was found, because the count check above does not stop the test.
        ASSERT_TRUE(shared);
        EXPECT_NEAR(shared->GetColor().r, settings->enemyDeadColor.r, 0.02f) << "the pieces greyed";
    }
}

// The value doubles as the template's name: "Crate" loads Templates/Combat/Crate.
INSTANTIATE_TEST_SUITE_P(Looks, EveryThrowableTest, testing::Values("Crate", "Barrel", "Vase"));

TEST_F(ThrowStateTest, ADropIsNoThrowAndNobodyToAimAtThrowsStraightAhead)
{
    HumanPlayerController& self = Spawn();
    self.SetControl(true);
    ThrowableController& dropped = Throwable("Crate", {0, 0, 2.5f});
    Engine::Ref<ThrowableController> held(&dropped);
    Frames(2);
    RunForward();
    ASSERT_TRUE(Until([&] { return State<ThrowState>() != nullptr; }));
    Frames(5);
    self.SetControl(false); // the throw is cut short before the release
    device->PointerUp(1, {270, 400});
    // Body and transform are both moved, so neither is left holding the old position.
    self.Body()->SetPosition({0, 0, -3}); // out of the way, or it would pick the object up again
    self.GetTransform().SetPosition({0, 0, -3});
    EXPECT_FALSE(dropped.IsAttached());
    EXPECT_FALSE(dropped.IsThrown());
    Frames(150);
    ASSERT_TRUE(held.IsValid()) << "a dropped object lands whole";
    EXPECT_EQ(held->Owner().Layer(), Layer("Default")) << "two seconds after the release";
    EXPECT_LT(glm::length(held->rigidbody->Velocity()), 0.5f) << "it came to rest";

    // Picked up again with nobody around: thrown along the player's facing.
    const glm::vec3 at = held->GetTransform().Position();
    // The object came to rest at an unknown spot, so the player is put 1.5 units short of it on z,
    // where running towards +z leads into it.
    self.Body()->SetPosition(at - glm::vec3(0, 0, 1.5f));
    self.GetTransform().SetPosition(at - glm::vec3(0, 0, 1.5f));
    self.SetControl(true);
    RunForward();
    ASSERT_TRUE(Until([&] { return State<ThrowState>() != nullptr; }));
    EXPECT_EQ(State<ThrowState>()->Target(), nullptr);
    device->PointerUp(1, {270, 400});
    ASSERT_TRUE(Until([&] { return !held.IsValid() || held->IsThrown(); }));
    ASSERT_TRUE(held.IsValid());
    const glm::vec3 v = held->rigidbody->Velocity();
    // The facing is read after the throw, not assumed to be +z, because the player has run since
    // it was placed.
    const glm::vec3 forward = self.GetTransform().Forward();
    EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(forward)), 0.98f);
}

TEST_F(ThrowStateTest, WithNobodyInTheConeTheNearestOpponentInFrontIsTheTarget)
{
    HumanPlayerController& self = Spawn();
    self.SetControl(true);
    Frames(2);
    // Measured from the origin, the distances are 2.0 for behind, 5.83 for wide, 6.08 for wider
    // and 3.61 for dead. Two opponents are nearer than the expected one, so distance alone would
    // give the wrong answer: the one behind and the dead one must both be passed over.
    ComputerPlayerController& behind = Opponent({0, 0, -2.0f});
    ComputerPlayerController& wide = Opponent({5.0f, 0, 3.0f});   // 59° off the facing: outside the cone
    ComputerPlayerController& wider = Opponent({-6.0f, 0, 1.0f}); // farther
    ComputerPlayerController& dead = Opponent({-3.0f, 0, 2.0f});
    dead.Die();
    // Placed last, so that all four opponents exist, and the dead one has died, before the pickup
    // chooses a target. No finger is pressed here: the pickup has to happen with the player
    // standing still.
    ThrowableController& throwable = Throwable("Vase", {0, 0, 0.6f}); // at the player's feet
    ASSERT_TRUE(Until([&] { return State<ThrowState>() != nullptr; }, 10));
    EXPECT_EQ(State<ThrowState>()->Target(), &wide);
    EXPECT_NE(&behind, &wider);
    (void)throwable;
}

TEST_F(ThrowStateTest, AShardStrikesTheCharacterItHitsForHalfASecondOnly)
{
    HumanPlayerController& self = Spawn();
    level->SetIsActivated(true); // shots count only in a level in play
    Frames(2);
    // Builds a bare shard: a small box on the shard layer, with no gravity so that it keeps its
    // height of 1.5 on the way to the player. The world's object owns the returned component.
    auto shard = [&](glm::vec3 at)
    {
        Engine::GameObject& object = world.CreateObject("Shard");
        object.SetLayer(Layer("Dead Player Fase 2"));
        object.GetTransform().SetPosition(at);
        object.AddComponent<Engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        ShardView* view = object.AddComponent<ShardView>();
        view->Body()->SetUseGravity(false);
        return view;
    };
    // Made long ago: only debris by the time it flies into the player.
    ShardView* old = shard({0, 1.5f, 4}); // above the body that sweeps debris aside
    // Kinematic, it hangs in place while the 40 frames age it. It is made dynamic again before it
    // is given its velocity.
    old->Body()->SetIsKinematic(true);
    Frames(40);
    EXPECT_FALSE(old->IsDangerous());
    old->Body()->SetIsKinematic(false);
    old->Body()->SetVelocity({0, 0, -12});
    Frames(30);
    EXPECT_FALSE(self.IsDead());
    // Fresh: it strikes like a bullet.
    ShardView* fresh = shard({0.1f, 1.5f, 4});
    // Launched in the frame it was made, with the same speed, height and starting distance as the
    // old one, so its age is what makes the difference.
    fresh->Body()->SetVelocity({0, 0, -12});
    Frames(30);
    EXPECT_TRUE(self.IsDead());
}

} // namespace
