/*
 * Drives each element animator directly through Toggle(show, instant, speed) and reads the
 * resulting position, scale or colour. An animated toggle returns a promise that settles as frames
 * run, while an instant one is finished when the call returns. Frame counts stand in for time at
 * 0.02 s each, so the tests check both where an animation ends and how long it takes.
 */
#include "ScreenFixture.h"

#include "library/Screens/Animators/FadeScreenElementAnimator.h"
#include "library/Screens/Animators/HorizontalScreenElementAnimator.h"
#include "library/Screens/Animators/ScaleIdleAnimation.h"
#include "library/Screens/Animators/ScaleScreenElementAnimator.h"
#include "library/Screens/Animators/VerticalScreenElementAnimator.h"

#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"

namespace
{

using namespace ScreensTest;
using namespace LibraryOrlix::Screens;

class ElementAnimatorsTest : public ScreenFixture
{
protected:
    // Puts one element on a screen that is already shown, injects everything and returns the
    // animator. It also sets element, which Rect() dereferences, so it has to run before Rect() is
    // used.
    template <class Animator>
    Animator& Element(float duration = 0.3f)
    {
        ScreenController& screen = MakeScreen("Screen", true);
        element = &MakeElement<Animator>(screen, "Element", duration);
        Inject();
        return *element->Owner().GetComponent<Animator>();
    }
    Engine::RectTransform& Rect() { return *element->Owner().GetComponent<Engine::RectTransform>(); }

    // Owned by the world; null until a test has built its element.
    ScreenElementController* element = nullptr;
};

// The numbers follow from the fixture's element, 200 wide and resting at x 300. It starts at -200,
// ends at 300 and leaves to 1080 + 200 = 1280. At 0.4 s the show takes 20 frames, and speed 2
// makes the hide take 10.
TEST_F(ElementAnimatorsTest, AHorizontalSlideEntersFromTheLeftLeavesToTheRightAndRunsFasterAtSpeedTwo)
{
    auto& slide = Element<HorizontalScreenElementAnimator>(0.4f);
    Engine::Promise<> show = slide.Toggle(true, false, 1.0f);
    EXPECT_EQ(Rect().AnchoredPosition().x, -200.0f) << "one width left of the edge";
    const int showFrames = FramesUntil([&] { return !show.IsPending(); });
    EXPECT_NEAR(showFrames, 20, 1);
    EXPECT_EQ(Rect().AnchoredPosition(), glm::vec2(300, 400));

    Engine::Promise<> hide = slide.Toggle(false, false, 2.0f);
    const int hideFrames = FramesUntil([&] { return !hide.IsPending(); });
    EXPECT_NEAR(hideFrames, 10, 1) << "speed 2 halves the element's duration";
    EXPECT_EQ(Rect().AnchoredPosition().x, 1080.0f + 200.0f) << "past the canvas's right edge";
}

// The element is 100 high, so it starts at y 100, rests at 400 and leaves to -1920 - 100 = -2020.
TEST_F(ElementAnimatorsTest, AVerticalSlideComesFromAboveAndLeavesBelowTheReferenceHeight)
{
    auto& slide = Element<VerticalScreenElementAnimator>(0.2f);
    slide.Toggle(true, false, 1.0f);
    EXPECT_EQ(Rect().AnchoredPosition().y, 100.0f);
    // 15 frames are 0.3 s, enough for the 0.2 s slide to finish.
    Frames(15);
    EXPECT_EQ(Rect().AnchoredPosition().y, 400.0f);
    EXPECT_TRUE(slide.Toggle(false, true, 1.0f).IsResolved());
    EXPECT_EQ(Rect().AnchoredPosition().y, -1920.0f - 100.0f);
}

TEST_F(ElementAnimatorsTest, AnInstantScaleHideIsDoneInTheSameCallAndANewToggleStopsTheRunningTween)
{
    auto& scale = Element<ScaleScreenElementAnimator>(0.5f);
    // Hiding first puts the scale at zero, so that the show below has a distance to cover.
    EXPECT_TRUE(scale.Toggle(false, true, 1.0f).IsResolved());
    EXPECT_EQ(element->GetTransform().LocalScale(), glm::vec3(0.0f));

    Engine::Promise<> show = scale.Toggle(true, false, 1.0f);
    // 5 of the 25 frames a 0.5 s tween needs, so the next toggle interrupts it partway.
    Frames(5);
    const float midway = element->GetTransform().LocalScale().x;
    EXPECT_GT(midway, 0.0f);
    // Replaces the running tween without settling the first promise. Code that waits on a toggle
    // must not count on it resolving once another toggle follows.
    Engine::Promise<> hide = scale.Toggle(false, false, 1.0f);
    EXPECT_TRUE(show.IsPending()) << "the cancelled toggle's promise is abandoned";
    EXPECT_EQ(element->GetTransform().LocalScale().x, midway) << "the hide starts where the show stopped";
    FramesUntil([&] { return !hide.IsPending(); });
    EXPECT_EQ(element->GetTransform().LocalScale(), glm::vec3(0.0f));
}

TEST_F(ElementAnimatorsTest, AFadeAnimatesTheImageOverTheGroupAndKeepsItsColour)
{
    ScreenController& screen = MakeScreen("Screen", true);
    element = &MakeElement<FadeScreenElementAnimator>(screen, "Element", 0.2f);
    // Image and group are added before Inject(), so the element is built by hand here instead of
    // through Element().
    Engine::UiImage* image = element->Owner().AddComponent<Engine::UiImage>();
    image->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    Engine::CanvasGroup* group = element->Owner().AddComponent<Engine::CanvasGroup>();
    Inject();
    auto& fade = *element->Owner().GetComponent<FadeScreenElementAnimator>();
    fade.Toggle(false, false, 1.0f);
    EXPECT_EQ(image->Alpha(), 1.0f) << "the hide starts from the shown alpha";
    Frames(15);
    EXPECT_EQ(image->Color(), glm::vec4(1.0f, 0.5f, 0.0f, 0.0f));
    EXPECT_EQ(group->Alpha(), 1.0f) << "the group is left alone when there is an image";
}

TEST_F(ElementAnimatorsTest, AScaleIdleAnimationPulsesWhileShownAndRestsWhenHidden)
{
    auto& scale = Element<ScaleScreenElementAnimator>(0.1f);
    auto* idle = element->Owner().AddComponent<ScaleIdleAnimation>();
    // Element() has already run its injection, so a component added afterwards needs its own.
    context.InjectComponent(*idle);
    scale.idleAnimation = idle;
    Engine::Promise<> show = scale.Toggle(true, false, 1.0f);
    FramesUntil([&] { return !show.IsPending(); });
    EXPECT_TRUE(idle->IsPlaying());
    Frames(25); // 0.5 s: out to 1.5 times
    EXPECT_NEAR(element->GetTransform().LocalScale().x, 1.5f, 0.02f);
    Frames(25); // and back
    EXPECT_NEAR(element->GetTransform().LocalScale().x, 1.0f, 0.02f);

    // The idle animation's reset decides the final scale here: it is 1, not the zero that a scale
    // hide reaches without one.
    Engine::Promise<> hide = scale.Toggle(false, true, 1.0f);
    EXPECT_FALSE(idle->IsPlaying());
    EXPECT_EQ(element->GetTransform().LocalScale(), glm::vec3(1.0f)) << "reset to its scale when it stops";
}

} // namespace
