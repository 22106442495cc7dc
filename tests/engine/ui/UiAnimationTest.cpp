/*
 * Checks that an animator writes into interface components through property paths. The clip and
 * the controller are parsed from inline JSON, the controller asking a callback for its clip, and
 * the parsed result is handed to an animator on the parent object. A single advance of half the
 * clip is then read back from the group, the image and the rect.
 */
#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiImage.h"

#include <gtest/gtest.h>

namespace
{

// A HUD bar animated by its animator: a clip drives the group's alpha, the
// fill and the bar's height through the interface's registered properties.
TEST(UiAnimationTest, ClipsDriveInterfaceProperties)
{
    const char* clip = R"({"length": 1, "properties": [
        {"node": "Bar", "property": "CanvasGroup.alpha", "keys": [[0, 0], [1, 1]]},
        {"node": "Bar", "property": "UiImage.fillAmount", "keys": [[0, 1], [1, 0]]},
        {"node": "Bar", "property": "RectTransform.sizeDelta.y", "keys": [[0, 10], [1, 30]]}]})";
    const char* controller = R"({"states": [{"name": "Pound", "clip": "pound"}], "defaultState": "Pound"})";
    std::string error;
    // The callback answers with the one clip above whatever path it is asked for; the path is only
    // passed on to the parser.
    auto parsed = Engine::ParseAnimatorController(
        controller, "Bar",
        [clip](std::string_view path, std::string& clipError)
        { return Engine::ParseAnimationClip(clip, path, clipError); },
        error);
    ASSERT_TRUE(parsed) << error;

    Engine::World world;
    Engine::GameObject& hud = world.CreateObject("Hud");
    // The curves find their target by the node name "Bar", so this name must match the one in the
    // clip.
    Engine::GameObject& bar = world.CreateObject("Bar", &hud.GetTransform());
    auto* rect = bar.AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({100, 10});
    auto* group = bar.AddComponent<Engine::CanvasGroup>();
    auto* image = bar.AddComponent<Engine::UiImage>();
    auto* animator = hud.AddComponent<Engine::Animator>(parsed);

    animator->Advance(0.5f);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-3f);
    // Halfway between the keys 10 and 30 the height is 20.
    EXPECT_NEAR(rect->SizeDelta().y, 20.0f, 1e-2f);
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, 100.0f) << "only the animated axis moves";
}

} // namespace
