#pragma once

// The game as `vaultline` boots it (loader, then the main scene) in a data
// folder of its own, driven by taps through the application's input feed.

#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/content/SceneManager.h"
#include "engine/platform/InputState.h"
#include "engine/platform/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "game/Screens/MainScreenController.h"
#include "game/Services/ServiceOverrides.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace CareerTest
{

class GameBootFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("vaultline-boot-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        setenv("VAULTLINE_DATA_DIR", folder.c_str(), 1);
        std::string error;
        ASSERT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error))
            << error;
    }
    void TearDown() override
    {
        app.reset();
        std::filesystem::remove_all(folder);
        unsetenv("VAULTLINE_DATA_DIR");
    }

    // Starts the game (again, after Quit: the same data folder) and runs it
    // until the main menu is up. `readiness` is the simulated channel's rule.
    void Boot(const std::string& readiness = "never")
    {
        Engine::ApplicationSettings settings;
        settings.headless = !windowed;
        settings.assetRoot = VL_SOURCE_DIR "/assets";
        app = std::make_unique<Engine::Application>(settings);
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        app->Scenes().SetBuildList({"Scenes/Loader", "Scenes/Main Scene", "Scenes/Levels/Level 01",
                                    "Scenes/Levels/Level 02", "Scenes/Levels/Level 03"});
        app->Input()->SetFeed(
            [this](Engine::InputState& state)
            {
                if (pressAt)
                    state.PointerDown(Engine::InputState::cMouseTouchId, *pressAt);
                else if (releaseAt)
                    state.PointerUp(Engine::InputState::cMouseTouchId, *releaseAt);
                pressAt.reset();
                releaseAt.reset();
            });
        auto overrides = std::make_shared<DefaultNamespace::ServiceOverrides>();
        overrides->readiness = readiness;
        app->ProjectContext().BindInstance(overrides);
        if (beforeLoad)
            beforeLoad(*app);
        app->Scenes().LoadScene(0, Engine::ELoadMode::Additive);
        ASSERT_TRUE(RunUntil([&] { return MenuUp(); })) << "the menu comes up";
    }
    // The app goes away as a killed process would leave it: nothing more
    // than what was already written survives.
    void Quit() { app.reset(); }

    bool MenuUp()
    {
        auto* menu = Find<DefaultNamespace::MainScreenController>();
        return menu && menu->IsShowing() && !menu->IsAnimating();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app->GetRuntime().RunFrame(1.0f / 60.0f);
    }
    template <class T>
    T* Find()
    {
        auto all = app->GetWorld().FindObjectsOfType<T>(true);
        return all.empty() ? nullptr : all.front();
    }
    // Where one type has several objects (the wallet's counter and the
    // bonus screen's), the one by its object's name.
    template <class T>
    T* FindNamed(const std::string& name)
    {
        for (T* each : app->GetWorld().FindObjectsOfType<T>(true))
            if (each->Owner().Name() == name)
                return each;
        return nullptr;
    }
    template <class F>
    bool RunUntil(F done, int limit = 1200)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
    // A finger's tap on the middle of `target`'s rectangle.
    void Tap(const Engine::GameObject& target)
    {
        const auto* rect = target.GetComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << target.Name();
        const glm::vec2 centre = Engine::RectTransformUtility::ScreenRect(*rect).Center();
        pressAt = centre;
        Frames(2);
        releaseAt = centre;
        Frames(2);
    }

    // A real (hidden, offscreen) window: the screenshot tests.
    bool windowed = false;
    std::filesystem::path folder;
    // Called on the new application before the game's first scene loads.
    std::function<void(Engine::Application&)> beforeLoad;
    TestSupport::LogCapture log;
    std::unique_ptr<Engine::Application> app;
    std::optional<glm::vec2> pressAt;
    std::optional<glm::vec2> releaseAt;
};

} // namespace CareerTest
