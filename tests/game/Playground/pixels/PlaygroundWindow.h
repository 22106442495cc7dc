#pragma once

#include "engine/app/Application.h"
#include "engine/content/SceneManager.h"
#include "engine/render/IRenderer.h"
#include "engine/scene/LayerTable.h"
#include "game/Playground/PlaygroundScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TestSupport
{

// The game in a real (hidden, offscreen) window with the playground loaded,
// frames of `frameDelta` seconds: what the screenshot tests draw over. A
// failed step is a fatal test failure (check HasFatalFailure after it).
inline void OpenPlaygroundWindow(std::unique_ptr<Engine::Application>& app, float frameDelta)
{
    std::string error;
    ASSERT_TRUE(
        Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error))
        << error;
    Engine::ApplicationSettings settings;
    settings.assetRoot = VL_SOURCE_DIR "/assets";
    app = std::make_unique<Engine::Application>(settings);
    ASSERT_NE(app->GetWindow(), nullptr) << "no window";
    ASSERT_FALSE(app->Render().Renderer().IsNull()) << "no GL context";
    app->GetRuntime().GetTime().SetFixedFrameDelta(frameDelta);
    auto load = app->Scenes().LoadScene(Playground::cSceneResource, Engine::ELoadMode::Additive);
    for (int i = 0; i < 10 && !load->IsDone(); ++i)
        app->GetRuntime().RunFrame(0.0f);
    ASSERT_TRUE(load->IsDone() && !load->Failed());
}

} // namespace TestSupport
