#pragma once

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/localization/Localization.h"
#include "engine/platform/InputState.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsTestFolder.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"
#include "game/Services/ChannelSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ServicesTest
{

template <class T>
std::shared_ptr<T> Borrowed(T& object)
{
    return std::shared_ptr<T>(&object, [](T*) {});
}

// Lines of a JSON-lines log without their time stamps.
inline std::vector<std::string> Lines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(line.find(", ") + 2));
    return lines;
}

// A main context as the game builds one, on a 1080x1920 portrait screen
// whose first finger reaches the interface through the event system, with
// frames of a fixed 0.1 s. Files go to a fresh folder.
class Fixture : public testing::Test
{
protected:
    static constexpr float cFrame = 0.1f;

    Fixture()
    {
        runtime.GetTime().SetFixedFrameDelta(cFrame);
        device->SetScreen({1080, 1920}, 160.0f);
        auto* events = runtime.GetWorld().CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
        events->SetPointerSource(std::make_shared<Engine::InputStatePointerSource>(*device));
        std::vector<std::string> errors;
        texts->LoadFolder(VL_SOURCE_DIR "/assets/Localization", errors);
        settings.statisticsFile = (folder.Path() / "channel-statistics.log").string();
        settings.interstitialSeconds = 3.0f;
        settings.rewardedSeconds = 10.0f;
    }
    ~Fixture() override
    {
        main.reset();
        runtime.GetWorld().DestroyAllImmediately();
    }

    // The project's facilities, as the application binds them.
    Engine::Container& Main()
    {
        main = std::make_unique<Engine::Container>(runtime.GetWorld(), "Main Scene");
        main->BindInstance(device);
        main->BindInstance(Borrowed(runtime.Events()));
        main->BindInstance(Borrowed(runtime.GetTime()));
        main->BindInstance(preferences);
        main->BindInstance(texts);
        return *main;
    }

    void Frames(int count)
    {
        // The device's "this frame" flags last one frame, as the input
        // system clears them before pumping the next events.
        for (int i = 0; i < count; ++i)
        {
            runtime.RunFrame(0.0f);
            device->BeginFrame();
        }
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / cFrame + 0.5f)); }

    // A finger down and up on the middle of an element, a frame each.
    void Tap(const Engine::Component* element)
    {
        ASSERT_NE(element, nullptr);
        // The interface pass sizes the canvases every frame; there is none here.
        for (Engine::Canvas* canvas : runtime.GetWorld().FindObjectsOfType<Engine::Canvas>())
        {
            canvas->SetScreenSize(device->ScreenSize());
            canvas->Rebuild();
        }
        const auto* rect = element->Owner().GetComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const glm::vec2 centre = Engine::RectTransformUtility::ScreenRect(*rect).Center();
        device->PointerDown(1, centre);
        Frames(1);
        device->PointerUp(1, centre);
        Frames(1);
    }

    void PressBack()
    {
        device->SetKey(Engine::EKey::Back, true);
        Frames(1);
        device->SetKey(Engine::EKey::Back, false);
        Frames(1);
    }

    float TimeScale() { return runtime.GetTime().TimeScale(); }

    PrefsTest::Folder folder;
    Engine::Runtime runtime;
    std::shared_ptr<Engine::InputState> device = std::make_shared<Engine::InputState>();
    std::shared_ptr<Engine::Preferences> preferences = std::make_shared<Engine::Preferences>(folder.File());
    std::shared_ptr<Engine::Localization> texts = std::make_shared<Engine::Localization>();
    DefaultNamespace::ChannelSettings settings;
    std::unique_ptr<Engine::Container> main;
};

} // namespace ServicesTest
