/*
 * Checks a progress bar that shows its value as a fill amount or as a width, and a fade that
 * animates an image's alpha. Instant updates are compared at once, while animated ones are stepped
 * frame by frame until their promise settles or the image reaches a given state. Bars are built
 * inactive, configured, injected and then activated, so that the view wakes with its settings in
 * place.
 */
#include "library/Miscellaneous/View/FadeView.h"
#include "library/Miscellaneous/View/ProgressView.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using LibraryOrlix::Miscellaneous::View::FadeView;
using LibraryOrlix::Miscellaneous::View::ProgressView;

// A headless runtime at 0.02 s frames with its tweens, and a 200-wide bar
// frame holding a fill image and a label.
class InterfaceViewsTest : public testing::Test
{
protected:
    InterfaceViewsTest()
    {
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        runtime.SetTweens(tweens.get());
        context.BindInstance(tweens);
    }
    // Members are destroyed in reverse order, the tween manager before the runtime, so the runtime
    // has to let go of its raw pointer first.
    ~InterfaceViewsTest() override { runtime.SetTweens(nullptr); }

    // Builds a bar as a template would deliver it. The authored fill matters to Fill bars, whose
    // full state it defines, and the x scale to Size bars, whose width is worked out against it.
    ProgressView& Bar(ProgressView::Modes mode, float minimum, float authoredFill = 1.0f,
                      float fillScaleX = 1.0f)
    {
        Engine::GameObject& frame = world.CreateObject("Bar");
        frame.SetActive(false);
        Engine::RectTransform& frameRect = *frame.AddComponent<Engine::RectTransform>();
        // Both anchors lie on one point, so the size delta is the actual size: 200 wide.
        frameRect.SetAnchors({0, 0}, {0, 0});
        frameRect.SetSizeDelta({200, 20});
        Engine::GameObject& fillObject = world.CreateObject("Fill", &frame.GetTransform());
        Engine::RectTransform& fill = *fillObject.AddComponent<Engine::RectTransform>();
        fill.SetAnchors({0, 0}, {0, 0});
        fill.SetSizeDelta({200, 20});
        fillObject.GetTransform().SetLocalScale({fillScaleX, 1.0f, 1.0f});
        fillObject.AddComponent<Engine::UiImage>()->SetFillAmount(authoredFill);
        Engine::GameObject& label = world.CreateObject("Label", &frame.GetTransform());
        label.AddComponent<Engine::RectTransform>();
        ProgressView& view = *frame.AddComponent<ProgressView>();
        view.mode = mode;
        view.minimum = minimum;
        view.fill = &fill;
        view.text = label.AddComponent<Engine::Text>();
        context.Inject(static_cast<Engine::Component&>(view));
        // Activation comes last because the view takes the bar's full extent from the authored
        // values, which must be set by then.
        frame.SetActive(true);
        return view;
    }

    static float FillAmount(ProgressView& view)
    {
        return view.fill->Owner().GetComponent<Engine::UiImage>()->FillAmount();
    }
    static float Width(ProgressView& view) { return view.fill->SizeDelta().x; }
    static std::string Label(ProgressView& view) { return view.text->GetText(); }

    // Returns the number of frames run. The limit turns a condition that never comes true into a
    // failed expectation later on instead of an endless loop.
    template <class Done>
    int FramesUntil(Done done, int limit = 1000)
    {
        int frames = 0;
        while (!done() && frames < limit)
        {
            runtime.RunFrame(0.0f);
            ++frames;
        }
        return frames;
    }

    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    std::shared_ptr<Engine::TweenManager> tweens = std::make_shared<Engine::TweenManager>();
    Engine::Container context{world, "Screen"};
};

TEST_F(InterfaceViewsTest, TheLabelIsTheRoundedPercentage)
{
    ProgressView& view = Bar(ProgressView::Modes::Fill, 0.0f);
    // Halves round up, so 0.005 gives 1%, and a value above 1 isn't cut off at 100%.
    const std::pair<float, const char*> cases[] = {
        {0.456f, "46%"}, {0.0f, "0%"}, {1.0f, "100%"}, {0.005f, "1%"}, {1.5f, "150%"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(view.GetText(value), text) << value;
}

TEST_F(InterfaceViewsTest, AFillBarKeepsItsMinimumUnlessToldOtherwise)
{
    ProgressView& view = Bar(ProgressView::Modes::Fill, 0.05f, 0.8f);
    EXPECT_FLOAT_EQ(view.FullWidth(), 0.8f) << "the authored fill is the full bar";
    view.UpdateProgress(0.0f, true);
    EXPECT_FLOAT_EQ(FillAmount(view), 0.05f);
    // The label shows the real progress even though the fill is held at its minimum.
    EXPECT_EQ(Label(view), "0%");
    // The third argument lifts the minimum for this one call.
    view.UpdateProgress(0.0f, true, true);
    EXPECT_FLOAT_EQ(FillAmount(view), 0.0f);
    view.UpdateProgress(0.5f, true);
    // Half of the authored 0.8 is 0.4, so progress is a share of the full bar and not the fill
    // amount itself.
    EXPECT_FLOAT_EQ(FillAmount(view), 0.4f);
}

TEST_F(InterfaceViewsTest, AnAnimatedUpdateResolvesWhenTheBarHasArrived)
{
    ProgressView& view = Bar(ProgressView::Modes::Fill, 0.0f);
    view.UpdateProgress(0.2f, true);
    Engine::Promise<> arrived = view.UpdateProgress(0.7f);
    EXPECT_TRUE(arrived.IsPending());
    // One frame is enough to leave 0.2 but not to reach 0.7, which tells an animation from a jump.
    runtime.RunFrame(0.0f);
    EXPECT_GT(FillAmount(view), 0.2f);
    EXPECT_LT(FillAmount(view), 0.7f);
    FramesUntil([&] { return !arrived.IsPending(); });
    EXPECT_TRUE(arrived.IsResolved());
    EXPECT_FLOAT_EQ(FillAmount(view), 0.7f);
    EXPECT_EQ(Label(view), "70%");
    // The arrived value is kept as the old progress.
    EXPECT_FLOAT_EQ(view.OldProgress(), 0.7f);
}

TEST_F(InterfaceViewsTest, ASizeBarWidensWithinItsFrameAndSurvivesAZeroScale)
{
    struct Case
    {
        const char* what;
        float scaleX;
        float progress;
        float width;
    };
    // The width is progress times 200 divided by the fill's x scale: 100 / 1 = 100 and 100 / 2 =
    // 50. A scale of zero can't be divided by, and the expected 10 there is the minimum.
    const Case cases[] = {
        {"unscaled", 1.0f, 0.5f, 100.0f},
        {"scaled twice as wide", 2.0f, 0.5f, 50.0f},
        {"scaled to nothing", 0.0f, 0.5f, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProgressView& view = Bar(ProgressView::Modes::Size, 10.0f, 1.0f, c.scaleX);
        // The full width stays 200 whatever the fill's scale.
        EXPECT_FLOAT_EQ(view.FullWidth(), 200.0f);
        view.UpdateProgress(c.progress, true);
        EXPECT_FLOAT_EQ(Width(view), c.width);
        // The way down to zero is animated, so the promise must settle for a fill of zero scale
        // too.
        Engine::Promise<> arrived = view.UpdateProgress(0.0f);
        FramesUntil([&] { return !arrived.IsPending(); });
        EXPECT_FLOAT_EQ(Width(view), 10.0f) << "the minimum width";
    }
}

TEST_F(InterfaceViewsTest, AFadeRunsOnceAndAFadedOutImageSwitchesItsObjectOff)
{
    Engine::GameObject& object = world.CreateObject("Glow");
    object.AddComponent<Engine::RectTransform>();
    Engine::UiImage& image = *object.AddComponent<Engine::UiImage>();
    // An authored alpha other than 1 shows whether a fade returns to the image's own value.
    image.SetAlpha(0.8f);
    FadeView& view = *object.AddComponent<FadeView>();
    context.Inject(static_cast<Engine::Component&>(view));

    view.Fade(true, 0.2f);
    // Fading in starts from transparent at once, before any frame has run.
    EXPECT_FLOAT_EQ(image.Color().a, 0.0f);
    // Stops partway through the fade, so that a restart in the next call would show as a drop to
    // 0.
    FramesUntil([&] { return image.Color().a > 0.3f; });
    const float midway = image.Color().a;
    view.Fade(true, 0.2f); // already fading in: no restart from 0
    EXPECT_FLOAT_EQ(image.Color().a, midway);
    // Waits for the tween itself to end and not for an alpha value, so the expectation below
    // checks where it really stopped.
    FramesUntil([&] { return !tweens->IsTweening(static_cast<const Engine::Object*>(&image)); });
    EXPECT_NEAR(image.Color().a, 0.8f, 1e-5f);
    EXPECT_TRUE(object.ActiveSelf());

    view.Fade(false, 0.2f);
    // The object goes inactive at the end of the fade, which makes its active flag the sign that
    // the fade is over.
    FramesUntil([&] { return !object.ActiveSelf(); });
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_FLOAT_EQ(image.Color().a, 0.0f);

    // The alpha is now 0 and the object is off, so the authored 0.8 must have been remembered from
    // before.
    view.Fade(true, 0.2f);
    EXPECT_TRUE(object.ActiveSelf()) << "fading in switches it back on";
    FramesUntil([&] { return image.Color().a >= 0.8f - 1e-5f; });
    EXPECT_NEAR(image.Color().a, 0.8f, 1e-5f) << "back to the authored alpha, not 1";
}

} // namespace
