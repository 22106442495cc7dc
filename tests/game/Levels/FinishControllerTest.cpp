/*
 * Checks the chest at the end of a level: its reward comes out as flying gems that must be
 * credited exactly once whatever happens to them, the player's touch finishes the level, and
 * punches shrink and shake it. Most tests use a chest assembled in code, step time and compare the
 * amount earned with the award signals and units the fixture counts. SpawnCurrency returns a
 * promise that settles when the burst is over, so the tests can interfere before that point. The
 * last test repeats the main path on the shipped template.
 */
#include "game/Levels/FinishController.h"
#include "tests/game/Levels/GemFixture.h"

#include "library/Miscellaneous/Controller/FeedbackTypes.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace GemTests
{
namespace
{

using DefaultNamespace::FinishController;
using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;

// A finish at z 6 on the start platform: a 1.3 m trigger sphere, a spawn
// point tilted 45° up towards +z, a gem pile, a glow and a body to shake.
class FinishControllerTest : public GemFixture
{
protected:
    FinishControllerTest() { finish = MakeFinish(); }

    // Each call also points the finish member at the new chest, so an earlier one can then be
    // reached only through a pointer its caller kept. The earlier chest stays in the world, at the
    // same place.
    FinishController* MakeFinish()
    {
        Engine::GameObject& object = world.CreateObject("Finish");
        // Off while it is put together and injected, so the controller does not go live with its
        // fields unset; it is switched on last.
        object.SetActive(false);
        object.SetLayer(Engine::LayerTable::Project().FindLayer("Trigger"));
        object.GetTransform().SetPosition({0, 0, 6});
        auto* sphere = object.AddComponent<Engine::SphereCollider>();
        sphere->SetRadius(1.3f);
        sphere->SetTrigger(true);
        finish = object.AddComponent<FinishController>();
        finish->spawnCurrencyPosition = Child(object, "Spawn", {0, 1, 0});
        // Turning by -45 degrees about x takes the forward direction (0, 0, 1) to about (0, 0.71,
        // 0.71), up and away along +z.
        finish->spawnCurrencyPosition->GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(-45.0f), glm::vec3(1, 0, 0)));
        finish->gems = Child(object, "Gems", {0, 0.5f, 0});
        finish->effect = Child(object, "Glow", {0, 0.5f, 0});
        finish->view = Child(object, "View", {0, 0, 0});
        for (Engine::Component* component : object.GetComponentsInChildren<Engine::Component>(true))
            context.InjectComponent(*component);
        object.SetActive(true);
        return finish;
    }

    // The offset is local to the parent: the spawn point at {0, 1, 0} under a finish at z 6 stands
    // at {0, 1, 6} in the world.
    Engine::Ref<Engine::GameObject> Child(Engine::GameObject& parent, const char* name, glm::vec3 at)
    {
        Engine::GameObject& child = world.CreateObject(name, &parent.GetTransform());
        child.GetTransform().SetLocalPosition(at);
        return child.GetRef();
    }

    FinishController* finish = nullptr;
};

TEST_F(FinishControllerTest, TheBurstMakesTheRewardInGemsAndHasCollectedEveryOneWhenItResolves)
{
    // Ten metres short of the finish at z 6, so the player is far outside the 1.3 m trigger while
    // the gems fly.
    PlacePlayer({0, 0, -4});
    const int reward = settings->finishDefaultGemReward;
    // The expected value is pinned, so a changed default is noticed here before the sums below are
    // read.
    ASSERT_EQ(reward, 10);
    Engine::Promise<> burst = finish->SpawnCurrency(reward);
    std::size_t most = 0;
    int frames = 0;
    while (burst.IsPending() && frames < 300)
    {
        // Counted before the frame runs, so gems made by the SpawnCurrency call itself are
        // included. The peak must exceed 1, which rules out gems that come out strictly one after
        // another.
        most = std::max(most, LiveGems().size());
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(burst.IsResolved());
    EXPECT_GE(frames * cFrame, 1.2f) << "the gems fly for a moment first";
    EXPECT_GT(most, 1u);
    EXPECT_EQ(Earned(), reward) << "one unit per gem, each once";
    EXPECT_EQ(awardedSignals, reward);
    EXPECT_EQ(awardedUnits, reward);
    EXPECT_EQ(feedback->Count(FeedbackTypes::CurrencySpawn), reward);
    // One more frame lets the last collected gems leave the world before they are looked for.
    Frames(1);
    EXPECT_TRUE(LiveGems().empty());
}

TEST_F(FinishControllerTest, GemsCollectedDuringTheBurstAreNotCollectedAgain)
{
    Engine::Promise<> burst = finish->SpawnCurrency(6);
    Seconds(0.3f);
    // A copy of the list is taken first, since collecting gems changes which ones are live.
    const std::vector<GemController*> flying = LiveGems();
    ASSERT_FALSE(flying.empty());
    for (GemController* gem : flying)
        gem->TryConsume();
    Seconds(2.0f);
    ASSERT_TRUE(burst.IsResolved());
    // Those taken by hand and those paid by the burst have to make 6 together; paying the first
    // group again at the end would give more.
    EXPECT_EQ(Earned(), 6);
    EXPECT_EQ(awardedSignals, 6);
}

// The chest goes away while its gems are still coming out or in the air:
// hidden (a screen change) or unloaded with its level. The reward was won,
// so every gem is credited right then, saved, and never again.
TEST_F(FinishControllerTest, GemsStillFlyingWhenTheChestGoesAwayAreCreditedOnceAndSaved)
{
    struct Case
    {
        const char* name;
        bool unload;
        float after;
    };
    for (const Case& c :
         {Case{"hidden while bursting out", false, 0.03f}, Case{"hidden in the air", false, 0.4f},
          Case{"unloaded while bursting out", true, 0.03f}, Case{"unloaded in the air", true, 0.4f}})
    {
        // A fresh chest for each case, while the earned total keeps growing; hence the
        // differences. If nothing had been earned before, the third case would start at 20 and
        // have to reach 30.
        FinishController* chest = MakeFinish();
        const int before = Earned();
        const int unitsBefore = awardedUnits;
        const int reward = 10;
        Engine::Promise<> burst = chest->SpawnCurrency(reward);
        Seconds(c.after);
        // These two checks make sure the chest really is interrupted midway, with gems out and
        // part of the reward unpaid; otherwise the case would prove nothing.
        ASSERT_FALSE(LiveGems().empty()) << c.name;
        ASSERT_LT(Earned() - before, reward) << c.name << ": still flying";
        if (c.unload)
        {
            // The gems are destroyed before their chest, as an unload may do, so the payment
            // cannot depend on finding them alive. The frame after that lets the destruction take
            // effect.
            for (GemController* gem : LiveGems())
                world.Destroy(gem->Owner());
            world.Destroy(chest->Owner());
            Frames(1);
        }
        else
            chest->Owner().SetActive(false);
        // In the hidden cases no frame has run since SetActive, so the credit has to be made
        // within that call.
        EXPECT_EQ(Earned() - before, reward) << c.name;
        EXPECT_EQ(awardedUnits - unitsBefore, reward) << c.name;
        // A new Preferences object reads the file itself, not values still held in memory. The
        // default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(Engine::Preferences(folder.File())
                      .GetInt(std::string(DefaultNamespace::DataModel::cCurrencyKey), -1),
                  dataModel->Currency())
            << c.name << ": saved at once";
        // Long enough for the burst to have run its full course, so a late second payment would
        // show.
        Seconds(2.0f);
        EXPECT_EQ(Earned() - before, reward) << c.name << ": never twice";
        EXPECT_EQ(awardedUnits - unitsBefore, reward) << c.name;
        EXPECT_TRUE(LiveGems().empty()) << c.name;
        if (!c.unload)
        {
            EXPECT_TRUE(burst.IsResolved()) << c.name << ": the end sequence goes on";
            // The hidden chest has already paid in full, so destroying it afterwards must add
            // nothing.
            world.Destroy(chest->Owner());
            Frames(1);
            EXPECT_EQ(Earned() - before, reward) << c.name;
        }
    }
}

// A gem of the burst that falls out of the level before it is collected is
// still paid when the burst ends: the chest pays what it showed.
TEST_F(FinishControllerTest, AGemLostFromTheBurstIsPaidWhenItEnds)
{
    Engine::Promise<> burst = finish->SpawnCurrency(5);
    Seconds(0.3f);
    std::vector<GemController*> flying = LiveGems();
    ASSERT_FALSE(flying.empty());
    flying.front()->Destruct(); // the kill zone's way with a gem: gone, uncredited
    Seconds(2.0f);
    ASSERT_TRUE(burst.IsResolved());
    EXPECT_EQ(Earned(), 5);
    EXPECT_EQ(awardedUnits, 5);
    // With no debt left, hiding or destroying the chest later has nothing more to pay.
    EXPECT_EQ(finish->OwedGems(), 0);
}

TEST_F(FinishControllerTest, OnlyTheLivingPlayerFinishesTheLevelAndOnlyOnce)
{
    // Something else rolling in (a crate, a body that is no character).
    Engine::GameObject& crate = world.CreateObject("Crate");
    // The crate is placed inside the trigger sphere, so it surely overlaps; what has to turn it
    // away is that it is not the player.
    crate.GetTransform().SetPosition({0, 0.5f, 6});
    crate.AddComponent<Engine::Rigidbody>();
    crate.AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
    Frames(3);
    EXPECT_FALSE(finish->IsFinished());
    EXPECT_FALSE(level->IsFinishing());

    PlacePlayer({0, 0, 6});
    Frames(2);
    EXPECT_TRUE(finish->IsFinished());
    EXPECT_TRUE(level->IsFinishing());
    finish->TryFinish();
    EXPECT_TRUE(finish->IsFinished());
}

TEST_F(FinishControllerTest, PunchesShrinkThePileAndTheGlowAlongTheCurve)
{
    struct Case
    {
        int punchCount; // as authored; 0 or less counts as one punch
        int punches;
        float expectedPile; // the pile runs 1 -> 0.1 and the glow 1 -> 0.3 on a linear curve
        float expectedGlow;
    };
    // Progress is punches divided by the count, held at 1: the pile is 1 - 0.9t high and the glow
    // 1 - 0.7t wide. Five punches of ten give t = 0.5, so 0.55 and 0.65; eight of four stay at the
    // end values; counts of 0 and -2 are taken as 1, so one punch goes all the way.
    for (const Case& c : {Case{10, 1, 0.91f, 0.93f}, Case{10, 5, 0.55f, 0.65f}, Case{10, 10, 0.1f, 0.3f},
                          Case{4, 8, 0.1f, 0.3f}, Case{0, 1, 0.1f, 0.3f}, Case{-2, 1, 0.1f, 0.3f}})
    {
        Engine::GameObject& object = world.CreateObject("Chest");
        // This chest is neither injected nor given a view, so PlayPunch has to work without them.
        auto* chest = object.AddComponent<FinishController>();
        chest->gems = Child(object, "Gems", {0, 0.5f, 0});
        chest->effect = Child(object, "Glow", {0, 0.5f, 0});
        // Three different sizes, so that a change to the wrong axis shows up.
        chest->gems->GetTransform().SetLocalScale({2, 1, 3});
        chest->gemsShrinkPunchCount = c.punchCount;
        for (int i = 0; i < c.punches; ++i)
            chest->PlayPunch();
        const glm::vec3 scale = chest->gems->GetTransform().LocalScale();
        // Dividing by an authored count of 0 would surface here as infinity or not a number.
        EXPECT_TRUE(std::isfinite(scale.y)) << c.punchCount;
        EXPECT_NEAR(scale.y, c.expectedPile, 1e-4f) << c.punchCount << " " << c.punches;
        EXPECT_FLOAT_EQ(scale.x, 2.0f) << "only the height shrinks";
        EXPECT_FLOAT_EQ(scale.z, 3.0f);
        EXPECT_NEAR(chest->effect->GetTransform().LocalScale().x, c.expectedGlow, 1e-4f);
        EXPECT_NEAR(chest->effect->GetTransform().LocalScale().z, c.expectedGlow, 1e-4f);
        world.Destroy(object);
    }
}

TEST_F(FinishControllerTest, APunchShakesTheChestAndPutsItBack)
{
    // A heading other than zero shows whether the shake returns to where it began or merely resets
    // the rotation.
    finish->view->GetTransform().SetLocalEulerAngles({0, 30, 0});
    finish->PlayPunch();
    Seconds(0.1f);
    // Near the top of the shake at 0.1 s the view is lifted by about 0.25; by 0.5 s it has to be
    // back at its origin.
    EXPECT_NEAR(finish->view->GetTransform().LocalPosition().y, 0.25f, 0.03f);
    Seconds(0.4f);
    EXPECT_NEAR(glm::length(finish->view->GetTransform().LocalPosition()), 0.0f, 1e-4f);
    const glm::vec3 euler = finish->view->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-2f);
    EXPECT_NEAR(euler.y, 30.0f, 1e-2f) << "the chest keeps its heading";
}

TEST_F(FinishControllerTest, TheChestOpensOnce)
{
    EXPECT_FALSE(finish->IsOpen());
    finish->PlayOpen();
    finish->PlayOpen();
    EXPECT_TRUE(finish->IsOpen());
}

TEST_F(FinishControllerTest, TheShippedChestOpensBurstsAndWinsForThePlayer)
{
    Engine::LoadErrors errors;
    // Loading the real template checks its authored parts as well, such as the trigger sphere and
    // the animator that the chest built in code does not have.
    Engine::Ref<Engine::GameObject> original = resources->Template("Templates/Finish", errors);
    ASSERT_TRUE(original.IsValid()) << (errors.empty() ? "" : errors.front().Text());
    // At z 30 the copy is 24 m from the fixture's own finish at z 6, so the player placed there
    // later touches this one alone.
    Engine::GameObject* copy =
        context.Instantiate(*original, {0, 0, 30}, glm::quat(1, 0, 0, 0), &level->GetTransform());
    ASSERT_NE(copy, nullptr);
    auto* chest = copy->GetComponent<FinishController>();
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(chest->TriggerSphere(), nullptr);
    EXPECT_TRUE(chest->TriggerSphere()->IsTrigger());
    auto* animator = copy->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Closed"));

    chest->PlayOpen();
    // The wait covers the opening clip and the move into the open idle state; asking sooner could
    // catch the chest still opening.
    Seconds(0.8f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Open Idle")) << "opened and resting open";

    Engine::Promise<> burst = chest->SpawnCurrency(settings->finishDefaultGemReward);
    Seconds(2.0f);
    ASSERT_TRUE(burst.IsResolved());
    EXPECT_EQ(Earned(), settings->finishDefaultGemReward);

    // The player arrives only after the reward has been checked, so finishing the level cannot
    // affect that sum.
    PlacePlayer({0, 0, 30});
    Frames(2);
    EXPECT_TRUE(chest->IsFinished());
}

} // namespace
} // namespace GemTests
