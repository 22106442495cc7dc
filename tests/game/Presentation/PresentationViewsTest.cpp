/*
 * Steps four small presentation components through simulated time without a display and checks
 * what they show: footprint alphas, recycled hint texts, a floating message and a dialog that
 * hides itself. The fixture shares one tween manager and one settings record through a container.
 * Injected adds a component whose dependencies are filled before its object is switched on, and
 * Seconds then turns a duration into 0.02 s frames.
 */
#include "game/Presentation/FootstepsView.h"
#include "game/Presentation/TextHintEffect.h"
#include "game/Presentation/UIFeedback.h"
#include "game/Presentation/UIFloatText.h"
#include "game/Session/Settings.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using DefaultNamespace::Settings;
using DefaultNamespace::UIFeedback;
using DefaultNamespace::UIFloatText;
using DefaultNamespace::Assets::Game::Scripts::FootstepsView;
using DefaultNamespace::Assets::Game::Scripts::UI::TextHintEffect;

// A headless runtime at 0.02 s frames with its tweens and the tuning record.
class PresentationViewsTest : public testing::Test
{
protected:
    PresentationViewsTest()
    {
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        // The runtime gets a plain pointer and no ownership, so the destructor has to take it
        // back.
        runtime.SetTweens(tweens.get());
        context.BindInstance(tweens);
        context.BindInstance(settings);
    }
    ~PresentationViewsTest() override
    {
        // Objects go first, while the tween manager is still set for whatever their teardown
        // needs. The pointer is cleared afterwards because members are destroyed in reverse order,
        // so tweens dies before runtime.
        world.DestroyAllImmediately();
        runtime.SetTweens(nullptr);
    }

    // Adds T to an inactive object, injects it and switches the object on.
    template <class T>
    T& Injected(Engine::GameObject& object)
    {
        const bool active = object.ActiveSelf();
        // Adding a component to an active object wakes it at once, before Inject could fill its
        // dependencies. The earlier state is restored below, so an object that was off stays off.
        object.SetActive(false);
        T& component = *object.AddComponent<T>();
        context.Inject(static_cast<Engine::Component&>(component));
        object.SetActive(active);
        return component;
    }

    void Seconds(float seconds)
    {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.12 s gives 6 frames even if
        // the division lands just under 6.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            runtime.RunFrame(0.0f);
    }

    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    std::shared_ptr<Engine::TweenManager> tweens = std::make_shared<Engine::TweenManager>();
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    Engine::Container context{world, "Level"};
};

TEST_F(PresentationViewsTest, FootprintsLightUpNearestFirstAndAllFadeOutWhenStopped)
{
    settings->footstepAppearDuration = 0.1f;
    settings->footstepStayDuration = 0.1f;
    settings->footstepDisappearDuration = 0.1f;
    settings->footstepInterval = 0.5f;
    settings->footstepMinimumAlpha = 0.2f;
    Engine::GameObject& trail = world.CreateObject("Tutorial");
    // Authored out of order: the trail runs by world depth.
    for (float z : {3.0f, 1.0f, 2.0f})
    {
        Engine::GameObject& print = world.CreateObject("Print", &trail.GetTransform());
        print.GetTransform().SetPosition({0.0f, 0.0f, z});
        print.AddComponent<Engine::SpriteRenderer>()->color = Engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    }
    // The prints must exist by now, since the view's count is checked right after this call with
    // no frame in between.
    FootstepsView& view = Injected<FootstepsView>(trail);
    ASSERT_EQ(view.FootstepCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(view.Footstep(i)->GetTransform().Position().z, 1.0f + static_cast<float>(i));
        EXPECT_FLOAT_EQ(view.Footstep(i)->color.a, 0.0f);
        EXPECT_FLOAT_EQ(view.Footstep(i)->color.g, 1.0f) << "made white";
    }

    view.TogglePlay(true);
    Seconds(0.12f); // the first print has appeared, the others wait their turn
    EXPECT_GT(view.Footstep(0)->color.a, 0.9f);
    EXPECT_LT(view.Footstep(1)->color.a, 0.5f);
    // The time is now 0.62 s. The second print starts at 0.5 s and is full by 0.6 s, while the
    // first finished its three 0.1 s phases at 0.3 s and rests at the minimum alpha of 0.2.
    Seconds(0.5f);
    EXPECT_GT(view.Footstep(1)->color.a, 0.9f);
    EXPECT_NEAR(view.Footstep(0)->color.a, 0.2f, 1e-4f) << "back to the faint trace";

    view.TogglePlay(false);
    EXPECT_FALSE(view.IsPlaying());
    Seconds(0.6f);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(view.Footstep(i)->color.a, 0.0f) << i;
    // Two more intervals of 0.5 s pass, in which a step timer that was still running would light a
    // print again.
    Seconds(1.0f);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(view.Footstep(i)->color.a, 0.0f) << "no step after the stop " << i;
}

TEST_F(PresentationViewsTest, TextHintsRiseFadeAndAreReused)
{
    Engine::GameObject& chest = world.CreateObject("Chest");
    Engine::GameObject& templateObject = world.CreateObject("Hint", &chest.GetTransform());
    templateObject.AddComponent<Engine::RectTransform>();
    Engine::Text& text = *templateObject.AddComponent<Engine::Text>();
    text.SetText("tap!");
    // The template stays inactive, and the loop below skips it by address, so only the texts made
    // from it are measured.
    templateObject.SetActive(false);
    TextHintEffect& effect = Injected<TextHintEffect>(chest);
    effect._text = &text;
    effect._spawnDelay = 0.3f;
    effect._duration = 0.5f;

    Seconds(1.0f);
    EXPECT_EQ(effect.CreatedCount(), 0u) << "nothing while inactive";
    effect.Activate(true);
    // One frame is enough: the first hint comes at once and does not wait for the 0.3 s spawn
    // delay.
    Seconds(0.02f);
    ASSERT_EQ(effect.CreatedCount(), 1u);
    Seconds(3.0f);
    // One every 0.3 s, each alive for 0.5 s: never more than two at once.
    EXPECT_LE(effect.CreatedCount(), 3u);
    // A second text is needed because the first still has 0.2 s to live when the next is due at
    // 0.3 s. Without reuse, 3 s would create about ten.
    EXPECT_GE(effect.CreatedCount(), 2u);
    for (Engine::Transform* child : chest.GetTransform().Children())
    {
        if (&child->Owner() == &templateObject || !child->Owner().ActiveSelf())
            continue;
        const glm::vec3 p = child->LocalPosition();
        EXPECT_GE(p.x, -0.6f - 1.8f);
        EXPECT_LE(p.x, 0.6f + 1.8f);
    }
    effect.Activate(false);
    // Twice a text's 0.5 s life, so those in flight at the stop have finished.
    Seconds(1.0f);
    EXPECT_EQ(effect.IdleCount(), effect.CreatedCount()) << "every text finished and went back";
}

TEST_F(PresentationViewsTest, ASecondFloatingMessageRestartsFromTheAuthoredPlace)
{
    Engine::GameObject& line = world.CreateObject("Float Text");
    line.GetTransform().SetLocalPosition({0.0f, 40.0f, 0.0f});
    Engine::Text& text = *line.AddComponent<Engine::Text>();
    UIFloatText& floating = Injected<UIFloatText>(line);
    floating.txt = &text;

    floating.ShowFloatTxt("bought");
    EXPECT_TRUE(text.IsEnabled());
    Seconds(0.6f);
    const float midway = line.GetTransform().LocalPosition().y;
    EXPECT_GT(midway, 40.0f);

    // Interrupts the first message while it is still rising. The line has to go back to 40 before
    // it rises again, or the second message would start from midway and the resting place would
    // drift.
    floating.ShowFloatTxt("not enough gems");
    EXPECT_EQ(text.GetText(), "not enough gems");
    runtime.RunFrame(0.0f);
    EXPECT_LT(line.GetTransform().LocalPosition().y, midway) << "the rise starts over";
    // With the single frame above, 1.32 s have passed since the second message, enough for it to
    // end, clear the text and return the line to its authored height.
    Seconds(1.3f);
    EXPECT_FALSE(floating.IsShowing());
    EXPECT_EQ(text.GetText(), "");
    EXPECT_FALSE(text.IsEnabled());
    EXPECT_FLOAT_EQ(line.GetTransform().LocalPosition().y, 40.0f);
}

TEST_F(PresentationViewsTest, TheFeedbackDialogStartsHiddenAndCancelHidesIt)
{
    Engine::GameObject& dialog = world.CreateObject("Feedback");
    // Added directly to an active object: the component switches its own object off during
    // AddComponent, before any frame runs.
    UIFeedback& feedback = *dialog.AddComponent<UIFeedback>();
    EXPECT_FALSE(dialog.ActiveSelf());
    dialog.SetActive(true);
    feedback.Cancel();
    EXPECT_FALSE(dialog.ActiveSelf());
}

} // namespace
