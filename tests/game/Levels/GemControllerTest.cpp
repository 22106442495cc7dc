/*
 * Plays gems through a running level: the factory makes them, frames are stepped, and the outcome
 * is read from the currency record, the award signals and the gems still alive. The cases cover
 * the pull of the magnet, the delayed collection on the ground, removal before the credit, drops
 * that are no number, bursts of several gems and the check of the gem template. A collected gem is
 * removed from the world, so tests that step past that moment hold an Engine::Ref and ask IsValid
 * instead of keeping a plain reference.
 */
#include "tests/game/Levels/GemFixture.h"

#include "support/LogCapture.h"

#include "engine/content/AssetValidator.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace GemTests
{
namespace
{

class GemControllerTest : public GemFixture
{
protected:
    // A gem hanging still in the air (no gravity), so only the magnet moves it.
    GemController& FloatingGem(glm::vec3 at)
    {
        Engine::Ref<GemController> gem = factory->Create(at, glm::vec3(0.0f));
        EXPECT_TRUE(gem.IsValid());
        gem->Rigidbody()->SetUseGravity(false);
        // The plain reference dangles once the gem is collected, so a caller that steps frames
        // wraps it in a Ref first.
        return *gem;
    }
};

TEST_F(GemControllerTest, AGemWithinTheMagnetIsPulledToThePlayerAndCollectedOnce)
{
    PlacePlayer({0, 0, 0});
    GemController& gem = FloatingGem({0, 1, 2.5f}); // 2.7 m away, inside the 3 m magnet
    const Engine::Ref<GemController> ref(&gem);
    // Measured between the two transforms: sqrt(1² + 2.5²) = 2.69 before the first step. Five
    // frames must shorten it without finishing the collection.
    const float before = glm::length(gem.GetTransform().Position() - player->GetTransform().Position());
    Frames(5);
    // An assertion rather than an expectation, because the next line goes through the Ref and
    // needs a living gem.
    ASSERT_TRUE(ref.IsValid());
    EXPECT_LT(glm::length(ref->GetTransform().Position() - player->GetTransform().Position()), before);
    EXPECT_EQ(Earned(), 0) << "not yet within the pick-up radius";

    Seconds(1.0f);
    EXPECT_FALSE(ref.IsValid()) << "collected and removed";
    EXPECT_EQ(Earned(), 1);
    // Signals and units are counted apart: two signals, or one signal worth two, would each fail
    // one of these checks.
    EXPECT_EQ(awardedSignals, 1);
    EXPECT_EQ(awardedUnits, 1);
}

TEST_F(GemControllerTest, AGemOutsideTheMagnetStaysWhereItIs)
{
    PlacePlayer({0, 0, 0});
    GemController& gem = FloatingGem({0, 1, 4.0f}); // 4.1 m away
    const Engine::Ref<GemController> ref(&gem);
    Seconds(1.0f);
    ASSERT_TRUE(ref.IsValid());
    // Gravity is off and the launch is zero, so only a pull could change z. Staying at 4 within a
    // millimetre shows that the magnet did not reach it.
    EXPECT_NEAR(ref->GetTransform().Position().z, 4.0f, 1e-3f);
    EXPECT_EQ(Earned(), 0);
}

TEST_F(GemControllerTest, ConsumingTwiceCreditsOnce)
{
    // No player is placed here: TryConsume credits the gem without one, and the second call finds
    // it already consumed.
    GemController& gem = FloatingGem({0, 3, 5});
    gem.TryConsume();
    gem.TryConsume();
    // The mark is set by the call itself, so it is read before any frame runs, while the reference
    // still holds.
    EXPECT_TRUE(gem.IsConsumed());
    Frames(1);
    EXPECT_EQ(Earned(), 1);
    EXPECT_EQ(awardedSignals, 1);
    EXPECT_TRUE(LiveGems().empty());
}

TEST_F(GemControllerTest, AGemOnTheGroundIsCollectedAMomentLaterWithThePlayerFarAway)
{
    // Twelve metres from the gem at z 8 and far outside the 3 m magnet, so only the touch of the
    // ground can collect it.
    PlacePlayer({0, 0, -4});
    // Resting on the start platform (top at y 0): it touches at the first step.
    Engine::Ref<GemController> gem = factory->Create({0, 0.16f, 8}, glm::vec3(0.0f));
    Frames(3); // 0.05 s
    ASSERT_TRUE(gem.IsValid()) << "waits on the ground first";
    EXPECT_EQ(Earned(), 0);
    // Six more frames make 0.15 s in all, so the wait on the ground has to end between 0.05 s and
    // 0.15 s.
    Seconds(0.1f);
    EXPECT_FALSE(gem.IsValid());
    EXPECT_EQ(Earned(), 1);
    EXPECT_EQ(awardedSignals, 1);
}

TEST_F(GemControllerTest, AGemDestroyedWhileItWaitsOnTheGroundCreditsNothing)
{
    // Its own removal (a pick-up elsewhere) and its level's unload alike.
    for (bool wholeLevel : {false, true})
    {
        // The pass that destroys the whole level has to come last: it takes away the root under
        // which the gems live, and the first pass still needs it.
        Engine::Ref<GemController> gem = factory->Create({0, 0.16f, 8}, glm::vec3(0.0f));
        // Enough for the touch at the first step, too few for the wait to end: the test above
        // finds such a gem still there after three frames.
        Frames(2);
        ASSERT_TRUE(gem.IsValid());
        if (wholeLevel)
            world.Destroy(level->RuntimeGeneratedRootTransform().Owner());
        else
            gem->Destruct();
        // Longer than the wait on the ground, so a credit that outlived its gem would show up in
        // the checks below.
        Seconds(0.3f);
        EXPECT_FALSE(gem.IsValid());
        EXPECT_EQ(Earned(), 0) << wholeLevel;
        EXPECT_EQ(awardedSignals, 0) << wholeLevel;
    }
}

// A drop whose place or launch is no number (a body flung out of reach)
// must not reach the physics world: no gem at a place that is no number,
// and a gem launched with no number falls, lands and counts like any other.
TEST_F(GemControllerTest, ADropThatIsNoNumberNeverReachesThePhysicsWorld)
{
    PlacePlayer({0, 0, -4});
    {
        TestSupport::LogCapture log;
        for (const glm::vec3 place : {glm::vec3(NAN, 1, 8), glm::vec3(0, INFINITY, 8)})
            EXPECT_FALSE(factory->Create(place, glm::vec3(0.0f)).IsValid());
        // A burst releases its gems 0.1 s apart, so half a second covers all three, not just the
        // one made at once.
        factory->Create({NAN, 1, 8}, glm::vec3(0, 1, 0), 3);
        Seconds(0.5f);
        EXPECT_TRUE(LiveGems().empty());
        const std::vector<std::string> errors = log.Texts(Engine::Log::ELevel::Error);
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [](const std::string& e)
                                { return e.find("is not a number") != std::string::npos; }));
    }

    for (const glm::vec3 launch : {glm::vec3(INFINITY, 0, 0), glm::vec3(0, NAN, 0)})
    {
        Engine::Ref<GemController> gem = factory->Create({0, 1, 8}, launch);
        ASSERT_TRUE(gem.IsValid());
        const glm::vec3 velocity = gem->Rigidbody()->Velocity();
        // A single bad component must not leave any of the three unusable, so each is checked, and
        // before the first physics step.
        EXPECT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
        // Has to cover the fall of one metre and the wait on the ground after it.
        Seconds(1.0f);
        EXPECT_FALSE(gem.IsValid()) << "it fell onto the platform and counted";
    }
    // One for each of the two launches; the refused places above added nothing.
    EXPECT_EQ(Earned(), 2);
}

TEST_F(GemControllerTest, SeveralGemsAreSpacedInTimeAndScatteredSideways)
{
    const glm::vec3 up{0, 2, 0};
    factory->Create({0, 8, 5}, up, 1);
    ASSERT_EQ(LiveGems().size(), 1u);
    // Exact equality, since a lone gem keeps the launch velocity it was given.
    EXPECT_EQ(LiveGems()[0]->Rigidbody()->Velocity(), up) << "a single gem is not scattered";
    // Cleared away so that the counts for the burst of two start from none.
    LiveGems()[0]->Destruct();
    Frames(1);

    factory->Create({0, 8, 5}, up, 2);
    ASSERT_EQ(LiveGems().size(), 1u) << "the first at once";
    const glm::vec3 first = LiveGems()[0]->Rigidbody()->Velocity();
    EXPECT_FLOAT_EQ(first.y, up.y) << "the scatter is horizontal";
    // A point of the unit sphere flattened, at half strength.
    EXPECT_LE(glm::length(glm::vec2(first.x, first.z)), 0.5f + 1e-5f);
    // Three frames, 0.05 s: too early for the second gem.
    Seconds(0.05f);
    EXPECT_EQ(LiveGems().size(), 1u);
    // 0.07 s is 4.2 frames and rounds to 4, so seven frames have run since the burst, about 0.117
    // s and just past the 0.1 s spacing.
    Seconds(0.07f);
    EXPECT_EQ(LiveGems().size(), 2u) << "the second 0.1 s later";

    for (int amount : {0, -3})
    {
        factory->Create({0, 8, 5}, up, amount);
        Seconds(0.3f);
    }
    // Only an upper bound: the two gems of the burst may still be there or already be gone, but no
    // third may have joined them.
    EXPECT_LE(LiveGems().size(), 2u) << "no gems for an amount of 0 or less";
}

TEST_F(GemControllerTest, GemTemplatesAreCheckedForABodyAndASolidColliderOnTheGemsObject)
{
    struct Case
    {
        const char* name;
        bool body;
        bool collider;
        bool trigger;
        const char* problem; // empty when fine
    };
    for (const Case& c :
         {Case{"fine", true, true, false, ""}, Case{"no body", false, true, false, "no Rigidbody"},
          Case{"trigger only", true, true, true, "no solid (non-trigger) collider"},
          Case{"no collider", true, false, false, "no solid (non-trigger) collider"}})
    {
        Engine::GameObject& root = world.CreateObject(c.name);
        root.SetActive(false);
        if (c.body)
            root.AddComponent<Engine::Rigidbody>();
        // A trigger collider counts as no collider at all, so both of these cases expect the same
        // message.
        if (c.collider)
            root.AddComponent<Engine::SphereCollider>()->SetTrigger(c.trigger);
        root.AddComponent<GemController>();
        // The answer is the problem in words, and an empty text means a sound template. The cases
        // look for a part of it, so the wording around that part may change.
        const std::string problem = GemController::CheckTemplate(root);
        if (std::string(c.problem).empty())
            EXPECT_TRUE(problem.empty()) << c.name << ": " << problem;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
    // An object with no GemController is refused as well; the test leaves open with which words.
    Engine::GameObject& empty = world.CreateObject("Not a gem");
    EXPECT_NE(GemController::CheckTemplate(empty), "");
}

TEST_F(GemControllerTest, ABrokenGemTemplateIsReportedWithItsFileAtValidationAndWhenUsed)
{
    const std::string root = VL_SOURCE_DIR "/tests/game/Levels/fixtures/BrokenGem";
    // No single file is listed, and the validator still has to find the broken template under the
    // folder and report it exactly once.
    const Engine::LoadErrors errors = Engine::AssetValidator::Validate(root, {});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("GemWithoutBody.json"), std::string::npos) << errors[0].Text();
    EXPECT_NE(errors[0].Text().find("\"Collider\""), std::string::npos) << errors[0].Text();
    EXPECT_NE(errors[0].Text().find("GemController: no Rigidbody on the same object"), std::string::npos)
        << errors[0].Text();

    // The running game names the template when the level first makes a gem,
    // and still makes it: the burst that asked for it collects it.
    auto brokenResources = std::make_shared<Engine::Resources>(world, root);
    Engine::LoadErrors loadErrors;
    Engine::Ref<Engine::GameObject> broken =
        brokenResources->Template("Templates/GemWithoutBody", loadErrors);
    ASSERT_TRUE(broken.IsValid());
    // A second level container gets a factory of its own that reads templates from the broken
    // folder, while credits still reach the fixture's currency record.
    Engine::Container level2(context, "Level 2");
    level2.BindInstance(brokenResources);
    level2.Bind<GemController::Factory>().FromNew<GemController::Factory>().AsSingle();
    auto brokenFactory = level2.Resolve<std::shared_ptr<GemController::Factory>>();
    // Has to be swapped before the first Create, which is the moment the template is named.
    settings->gemPrefab = broken;
    // Capturing starts after the template has loaded, so the lines counted below come from the two
    // Create calls.
    TestSupport::LogCapture log;
    Engine::Ref<GemController> gem = brokenFactory->Create({0, 2, 5}, glm::vec3(0.0f));
    // The second gem from the same template must add no second line.
    brokenFactory->Create({0, 2, 5}, glm::vec3(0.0f));
    const auto lines = log.Texts(Engine::Log::ELevel::Error);
    ASSERT_EQ(lines.size(), 1u) << "reported once per level";
    EXPECT_NE(lines[0].find("Templates/GemWithoutBody"), std::string::npos) << lines[0];
    ASSERT_TRUE(gem.IsValid());
    gem->TryConsume();
    EXPECT_EQ(Earned(), 1);
}

TEST_F(GemControllerTest, TheShippedGemTemplateIsSound)
{
    TestSupport::LogCapture log;
    Engine::Ref<GemController> gem = factory->Create({0, 2, 5}, glm::vec3(0.0f));
    ASSERT_TRUE(gem.IsValid());
    // The first Create is where a broken template would be named, so a silent log already speaks
    // for the shipped one; CheckTemplate then says so directly.
    EXPECT_TRUE(log.Texts(Engine::Log::ELevel::Error).empty());
    EXPECT_EQ(GemController::CheckTemplate(*settings->gemPrefab), "");
    // The layer is looked up by its name, so renumbering the layers does not break the test.
    EXPECT_EQ(gem->Owner().Layer(), Engine::LayerTable::Project().FindLayer("Gem"));
}

} // namespace
} // namespace GemTests
