/*
 * Checks a mark that is scaled to zero while hidden, pops up and pulses when shown, and shrinks
 * away when hidden again. Each frame lasts 0.01 s, so frame counts read as hundredths of a second.
 * The tests step the tweens through the runtime and judge the animation by the scale alone.
 * SetShow is followed by frames before anything is measured, since the change shows up as frames
 * run.
 */
#include "library/Miscellaneous/View/ExclamationMarkView.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using LibraryOrlix::Miscellaneous::View::ExclamationMarkView;

class ExclamationMarkViewTest : public testing::Test
{
protected:
    ExclamationMarkViewTest()
    {
        runtime.GetTime().SetFixedFrameDelta(0.01f);
        runtime.SetTweens(tweens.get());
        context.BindInstance(tweens);
        // The authored scale is set before the mark first wakes, as a
        // template would have it.
        Engine::GameObject& parent = world.CreateObject("Parent");
        // Under an inactive parent the new mark doesn't wake yet, which leaves time to set its
        // scale; activating the parent then wakes it.
        parent.SetActive(false);
        // The container creates the mark, so the tween manager must be bound before this line.
        view = context.NewComponentOnNewObject<ExclamationMarkView>("Mark", &parent.GetTransform());
        view->GetTransform().SetLocalScale({2, 2, 2});
        parent.SetActive(true);
    }

    float Scale() const { return view->GetTransform().LocalScale().x; }
    // The largest scale seen over `frames` frames.
    float Peak(int frames)
    {
        float peak = 0.0f;
        for (int i = 0; i < frames; ++i)
        {
            runtime.RunFrame(0.0f);
            peak = std::max(peak, Scale());
        }
        return peak;
    }

    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    std::shared_ptr<Engine::TweenManager> tweens = std::make_shared<Engine::TweenManager>();
    Engine::Container context{world, "Screen"};
    ExclamationMarkView* view = nullptr;
};

TEST_F(ExclamationMarkViewTest, HiddenItHasNoSizeAndAShowAndHideInOneFrameAnimatesNothing)
{
    runtime.RunFrame(0.0f);
    EXPECT_EQ(Scale(), 0.0f);
    view->SetShow(true);
    view->SetShow(false);
    // Taking the peak over 30 frames also catches a short flash that a single reading at the end
    // would miss.
    EXPECT_EQ(Peak(30), 0.0f);
    EXPECT_FALSE(view->IsShowing());
}

TEST_F(ExclamationMarkViewTest, ShownItPopsSettlesAndPulsesAndHiddenItShrinksAway)
{
    const glm::vec3 authored = view->ExclamationDefaultScale();
    ASSERT_FLOAT_EQ(authored.x, 2.0f) << "the authored scale, captured before it was hidden";
    runtime.RunFrame(0.0f);
    view->SetShow(true);
    // The authored scale is 2, so the pop peaks at 6.
    EXPECT_NEAR(Peak(25), 3 * 2.0f, 0.05f) << "three times its size in the pop";
    // Called to advance the frames; the peak it returns is of no use here.
    Peak(29); // hold 0.15 s, settle 0.2 s (to 0.54 s)
    EXPECT_NEAR(Scale(), 2.0f, 0.1f) << "back to its own size";
    // The pulse: up to 1.5 times and back, over and over.
    EXPECT_NEAR(Peak(120), 1.5f * 2.0f, 0.05f);
    EXPECT_TRUE(view->IsShowing());

    view->SetShow(false);
    Peak(15);
    EXPECT_NEAR(Scale(), 0.0f, 1e-4f);
    // A pulse still running would lift the scale from zero at some point in this second, and the
    // peak would show it.
    EXPECT_NEAR(Peak(100), 0.0f, 1e-4f) << "the pulse is gone with it";
}

} // namespace
