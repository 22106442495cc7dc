/*
 * Sets up a headless canvas and the helpers that the screen tests share. A test makes a screen,
 * adds elements to it, calls Inject() and only then toggles, because the controllers and animators
 * get what they need from the container. Frames() and FramesUntil() then move time and tweens
 * forward together.
 */
#pragma once

#include "library/Screens/Controller/ScreenController.h"
#include "library/Screens/Controller/ScreenElementController.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ScreensTest
{

using LibraryOrlix::Screens::Controller::ScreenController;
using LibraryOrlix::Screens::Controller::ScreenElementController;

// A 1080x1920 canvas (1:1 with the screen), tweens in the frame, 0.02 s
// frames, and a context that injects what the test builds.
class ScreenFixture : public testing::Test
{
protected:
    ScreenFixture()
    {
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        // Hands the manager to the runtime so that RunFrame advances the tweens; the binding below
        // gives the same manager to injected components.
        runtime.SetTweens(tweens.get());
        context.BindInstance(tweens);
        Engine::GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<Engine::RectTransform>();
        canvas = root.AddComponent<Engine::Canvas>();
        canvas->SetScreenSize({1080, 1920});
        root.AddComponent<Engine::CanvasScaler>();
        // Comes last, when the screen size and the scaler are both in place.
        canvas->Rebuild();
    }

    template <class Screen = ScreenController>
    Screen& MakeScreen(const std::string& name, bool shown)
    {
        Engine::GameObject& object = world.CreateObject(name, &canvas->Owner().GetTransform());
        object.AddComponent<Engine::RectTransform>();
        // Set before the controller is added, so the controller finds the state it would have in
        // an authored scene.
        object.SetActive(shown);
        return *object.AddComponent<Screen>();
    }

    // An element of `size` canvas units with an animator of type `Animator`.
    template <class Animator>
    ScreenElementController& MakeElement(ScreenController& screen, const std::string& name,
                                         float duration = 0.3f, glm::vec2 size = {200, 100})
    {
        Engine::GameObject& object = world.CreateObject(name, &screen.GetTransform());
        auto* rect = object.AddComponent<Engine::RectTransform>();
        // With both anchors on one corner, the size delta is the element's real size and the
        // position is measured from that corner.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetSizeDelta(size);
        // The resting place that the slide tests expect an element to return to.
        rect->SetAnchoredPosition({300, 400});
        auto* element = object.AddComponent<ScreenElementController>();
        element->animationDuration = duration;
        object.AddComponent<Animator>();
        // The order of registration is the order in which the elements show.
        screen.Register(*element, true);
        return *element;
    }

    // Injects every component below the canvas, as a scene load would.
    void Inject()
    {
        // The argument includes inactive objects; without them, screens built hidden would get
        // nothing injected. Components added after this call need an injection of their own.
        for (Engine::Component* component : canvas->Owner().GetComponentsInChildren<Engine::Component>(true))
            context.InjectComponent(*component);
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }
    template <class Done>
    int FramesUntil(Done done, int limit = 1000)
    {
        // The condition is tested before the first frame, so a finished promise gives 0. At the
        // limit, 20 s by default, it simply returns, and the caller's next check has to notice.
        int frames = 0;
        while (!done() && frames < limit)
        {
            runtime.RunFrame(0.0f);
            ++frames;
        }
        return frames;
    }

    // The order of these members matters: world refers into runtime, and context is built on
    // world. Destruction runs the other way, so the container goes before the world it uses.
    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    std::shared_ptr<Engine::TweenManager> tweens = std::make_shared<Engine::TweenManager>();
    Engine::Container context{world, "Main"};
    Engine::Canvas* canvas = nullptr;
};

} // namespace ScreensTest
