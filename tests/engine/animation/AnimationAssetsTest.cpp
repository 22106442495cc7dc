/*
 * Checks how clip and controller JSON becomes playable data, from single keys up to files on disk.
 * The format tests parse inline documents and either sample the resulting tracks and curves or
 * look for a fragment of the error text. A small probe component, registered with the global
 * property table before the tests run, shows a track driving a component's own field. The last
 * test writes real files to a temporary folder and loads them by path, so references between a
 * controller and its clips are followed as well.
 */
#include "AnimationTestSupport.h"

#include "engine/animation/AnimatedProperties.h"
#include "engine/content/Resources.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace AnimationTest;

namespace
{

// The indices below follow the order of the JSON: node tracks are position, rotation, active and
// scale, and the two parameter curves are counted separately. Tracks that name no interpolation
// are linear.
TEST(AnimationClipFormatTest, KeysInterpolateAsAuthored)
{
    std::string error;
    auto clip = Engine::ParseAnimationClip(R"({"length": 2, "tracks": [
        {"node": "A", "property": "position", "keys": [[0, 0,0,0], [1, 2,0,0], [2, 2,4,0]]},
        {"node": "A", "property": "rotation", "interpolation": "step", "keys": [[0, 0,0,0], [1, 0,90,0]]},
        {"node": "B", "property": "active", "keys": [[0, 1], [1.5, 0]]},
        {"node": "C", "property": "scale", "interpolation": "smooth", "keys": [[0, 1,1,1], [2, 3,3,3]]}],
      "parameters": [{"name": "p", "interpolation": "step", "keys": [[0, 1], [1, 5]]},
                     {"name": "q", "keys": [[0, 0], [2, 4]]}]})",
                                           "clip", error);
    ASSERT_TRUE(clip) << error;
    // Halfway between x = 0 and x = 2; the next line is halfway between y = 0 and y = 4.
    EXPECT_EQ(clip->nodeTracks[0].SampleVector(0.5f), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(clip->nodeTracks[0].SampleVector(1.5f), glm::vec3(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(clip->nodeTracks[0].SampleVector(9.0f), glm::vec3(2.0f, 4.0f, 0.0f))
        << "held after the last key";
    // A step track holds its first key until the second one's time, so at 0.99 the rotation is
    // still the identity. Two unit quaternions for the same rotation have a dot product of 1.
    EXPECT_NEAR(glm::dot(clip->nodeTracks[1].SampleRotation(0.99f), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);
    EXPECT_TRUE(clip->nodeTracks[2].SampleFlag(1.4f));
    // The new value counts from the key's exact time onwards.
    EXPECT_FALSE(clip->nodeTracks[2].SampleFlag(1.5f));
    // Smooth and linear agree at the midpoint, so this alone would not tell them apart. At 0.2 s a
    // linear track would give 1 + 2 × 0.1 = 1.2, and an eased one lies below that.
    EXPECT_NEAR(clip->nodeTracks[3].SampleVector(1.0f).x, 2.0f, 1e-5f);
    EXPECT_LT(clip->nodeTracks[3].SampleVector(0.2f).x, 1.2f) << "smooth keys leave flat";
    // The step curve still holds 1 just before its second key. The linear one reads 4 × 0.5 / 2 =
    // 1.
    EXPECT_FLOAT_EQ(clip->parameterCurves[0].curve.Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(clip->parameterCurves[1].curve.Evaluate(0.5f), 1.0f);
}

TEST(AnimationClipFormatTest, MissingLengthComesFromTheLastKey)
{
    std::string error;
    auto clip = Engine::ParseAnimationClip(
        R"({"tracks": [{"node": "A", "property": "position", "keys": [[0, 0,0,0], [0.75, 1,0,0]]}]})", "c",
        error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length, 0.75f);
    // With no keys to take a length from, the clip gets the minimum length instead of zero.
    auto pose = Engine::ParseAnimationClip(R"({"tracks": []})", "pose", error);
    ASSERT_TRUE(pose);
    EXPECT_FLOAT_EQ(pose->length, Engine::AnimationClip::cMinLength);
}

// Each document has one fault, and the expected fragment is either a phrase from the message or
// the JSON path of the offending element. Indices in the paths count from zero.
TEST(AnimationClipFormatTest, BrokenDocumentsNameTheProblemAndItsPlace)
{
    struct Case
    {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"tracks": [{"node": "A", "property": "colour", "keys": [[0,1]]}]})", "$.tracks[0].property"},
        {R"({"tracks": [{"node": "A", "property": "position", "keys": [[0, 1,2]]}]})", "$.tracks[0].keys[0]"},
        {R"({"tracks": [{"node": "A", "property": "position", "keys": [[1, 0,0,0], [0.5, 0,0,0]]}]})",
         "key times must rise"},
        {R"({"length": 1, "events": [{"time": 2, "function": "F"}]})", "outside the clip"},
        {R"({"events": [{"time": 0}]})", "$.events[0].function"},
        {R"({"parameters": [{"name": "p", "keys": [[0, 1, 2]]}]})", "both tangents"},
    };
    for (const Case& c : cases)
    {
        // Declared inside the loop, so text left by an earlier case cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(Engine::ParseAnimationClip(c.json, "c", error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Clips are written inline wherever the fault under test lies elsewhere; a clip given by path
// would fail first, because the loader passed below finds nothing.
TEST(AnimatorControllerFormatTest, BrokenControllersNameTheProblem)
{
    struct Case
    {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"states": []})", "at least one state"},
        {R"({"states": [{"name": "A", "clip": "missing"}]})", "could not be loaded"},
        {R"({"states": [{"name": "A", "clip": {"length": 1}}], "transitions": [{"from": "A", "to": "B"}]})",
         "no state \"B\""},
        {R"({"states": [{"name": "A", "clip": {"length": 1}}], "transitions": [{"from": "Any State", "to": "A"}]})",
         "neither a condition nor an exit time"},
        {R"({"parameters": [{"name": "s", "type": "float"}], "states": [{"name": "A", "clip": {"length": 1}}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "s", "mode": "if"}]}]})",
         "does not suit its type"},
        {R"({"parameters": [{"name": "s", "type": "float"}, {"name": "s", "type": "bool"}],
            "states": [{"name": "A", "clip": {"length": 1}}]})",
         "declared twice"},
        {R"({"states": [{"name": "A", "clip": {"length": 1}}], "defaultState": "Nope"})", "$.defaultState"},
        {R"({"states": [{"name": "A", "blend": {"parameter": "x", "motions": []}}]})", "no parameter \"x\""},
    };
    for (const Case& c : cases)
    {
        std::string error;
        // This loader returns null and leaves its error text empty, so the expected "could not be
        // loaded" has to come from the controller parser itself.
        EXPECT_FALSE(Engine::ParseAnimatorController(
            c.json, "c", [](std::string_view, std::string&) { return Engine::AnimationClipPtr(); }, error))
            << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A component with one plain float to animate. Its starting value of 0.25 differs from what the
// track writes at the sampled time, so a restored value can be recognised.
class ProbeLight final : public Engine::Component
{
    VL_COMPONENT(ProbeLight)
public:
    float intensity = 0.25f;
};

// Runs during static initialisation, so the name is known before a test binds a track to it. The
// getter lets the original value be read and the setter applies the animated one.
const bool gProbeRegistered = Engine::AnimatedProperties::Global().RegisterFloat<ProbeLight>(
    "ProbeLight.intensity", [](const ProbeLight& l) { return l.intensity; },
    [](ProbeLight& l, float v) { l.intensity = v; });

TEST(AnimatedPropertyTest, PropertyTrackWritesThroughItsBindingAndRebindRestoresIt)
{
    ASSERT_TRUE(gProbeRegistered);
    Engine::World world;
    Engine::GameObject& root = world.CreateObject("Root");
    Engine::GameObject& lamp = world.CreateObject("Lamp", &root.GetTransform());
    ProbeLight* light = lamp.AddComponent<ProbeLight>();
    Engine::Animator* animator =
        root.AddComponent<Engine::Animator>(Controller(R"({"states": [{"name": "Pulse",
        "clip": {"length": 1, "loop": true, "properties": [
          {"node": "Lamp", "property": "ProbeLight.intensity", "keys": [[0, 0], [1, 2]]}]}}]})"));
    // Halfway between the keys 0 and 2, so the probe reads 1.
    animator->Advance(0.5f);
    EXPECT_FLOAT_EQ(light->intensity, 1.0f);
    animator->Rebind();
    EXPECT_FLOAT_EQ(light->intensity, 0.25f);
    // The component going away leaves the animator running.
    world.Destroy(*light);
    // Carries out the pending destruction, so the next Advance meets a binding whose component is
    // gone.
    world.FlushDestroyed();
    animator->Advance(0.25f);
}

TEST(AnimationAssetsTest, ControllersAndClipsLoadThroughResources)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("vl_anim_assets_" + std::to_string(::getpid()));
    fs::create_directories(root / "Animation");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(root / "Animation" / "Wave.json")
        << R"({"length": 1, "loop": true, "tracks": [{"node": "Hand", "property": "position", "keys": [[0, 0,0,0], [1, 1,0,0]]}]})";
    std::ofstream(root / "Animation" / "Waver.json")
        << R"({"states": [{"name": "Wave", "clip": "Animation/Wave"}, {"name": "Also", "clip": "Animation/Wave"}]})";
    std::ofstream(root / "Animation" / "Broken.json")
        << R"({"states": [{"name": "W", "clip": "Animation/Nope"}]})";

    Engine::World world;
    Engine::Resources resources(world, root.string());
    // Has to come before LoadAsset, which needs to know how to load these asset types.
    Engine::RegisterAnimationAssets(resources);
    std::string error;
    auto controller = std::static_pointer_cast<Engine::AnimatorController>(
        resources.LoadAsset(Engine::TypeId::Of<Engine::AnimatorController>(), "Animation/Waver", error));
    ASSERT_TRUE(controller) << error;
    EXPECT_EQ(controller->clips.size(), 1u) << "one clip used by two states is loaded once";
    EXPECT_EQ(controller->states[0].motions[0].clipPath, "Animation/Wave");

    // One clip that cannot be found fails the whole controller, and the error passes on the clip's
    // path.
    EXPECT_FALSE(
        resources.LoadAsset(Engine::TypeId::Of<Engine::AnimatorController>(), "Animation/Broken", error));
    EXPECT_NE(error.find("Animation/Nope"), std::string::npos) << error;
    fs::remove_all(root);
}

} // namespace
