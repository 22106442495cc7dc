#pragma once

#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/content/SceneManager.h"
#include "engine/platform/InputState.h"
#include "engine/render/Camera.h"
#include "engine/scene/LayerTable.h"
#include "engine/ui/UiSystem.h"
#include "game/Playground/PlaygroundScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TestSupport
{

// The playground scene in a headless application, as `vaultline --headless
// --scene playground` runs it, with a scripted input state bound in place
// of the window's. Frames last exactly 1/60 s.
class PlaygroundFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error))
            << error;
        Engine::ApplicationSettings settings;
        settings.headless = true;
        settings.assetRoot = VL_SOURCE_DIR "/assets";
        app = std::make_unique<Engine::Application>(settings);
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        input->SetScreen({540, 960}, 0.0f);
        Engine::SceneLoadOptions options;
        // The scene reads this state, and the interface's pointer follows it,
        // in place of the application's own.
        options.extraBindings = [this](Engine::Container& context)
        {
            context.BindInstance(input);
            context.BindInstance(std::shared_ptr<Engine::IPointerSource>(
                std::make_shared<Engine::InputStatePointerSource>(*input)));
        };
        auto load = app->Scenes().LoadScene(Playground::cSceneResource, Engine::ELoadMode::Additive, options);
        for (int i = 0; i < 10 && !load->IsDone(); ++i)
            Frame();
        ASSERT_TRUE(load->IsDone());
        ASSERT_FALSE(load->Failed());
        Frame();
    }

    void TearDown() override { app.reset(); }

    // One frame, with the input's frame flags cleared first as the window's
    // input stage does.
    void Frame()
    {
        app->GetRuntime().RunFrame(1.0f / 60.0f);
        input->BeginFrame();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    template <class T>
    T& Find()
    {
        T* found = app->GetWorld().FindObjectOfType<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }

    Engine::GameObject* Named(const std::string& name)
    {
        for (Engine::GameObject* root : app->GetWorld().Roots())
            if (root->Name() == name)
                return root;
        return nullptr;
    }

    glm::vec2 ScreenPoint(const glm::vec3& world)
    {
        const glm::vec3 screen = Find<Engine::Camera>().WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    std::unique_ptr<Engine::Application> app;
    std::shared_ptr<Engine::InputState> input = std::make_shared<Engine::InputState>();
};

} // namespace TestSupport
