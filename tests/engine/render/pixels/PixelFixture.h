/*
 * Gives pixel tests a hidden GL window, a renderer, a runtime and the built sample scene, and
 * copies each drawn frame back into memory. A test changes the world, calls Frames to step and
 * draw it, then samples colours with At. At reads the last copied frame, so a change shows only
 * after another call to Frames. A derived fixture can choose another graphics API by calling Open
 * from its own SetUp.
 */
#pragma once

#include "engine/app/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "samples/SampleScene.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace TestSupport
{

// A hidden window with a GL context (SDL's offscreen driver under ctest),
// a runtime with the render system plugged in, and the sample scene. Every
// rendered frame is read back into `frame`.
class PixelFixture : public ::testing::Test
{
protected:
    void SetUp() override { Open(Engine::EGraphicsApi::OpenGL33); }

    // The steps build on each other: the renderer needs the window, the render system needs the
    // renderer, and the scene needs both the world and the render system. A failed ASSERT leaves
    // the later members null, so a derived SetUp must check HasFatalFailure before using them.
    void Open(Engine::EGraphicsApi api)
    {
        Engine::WindowSettings settings;
        settings.hidden = true;
        settings.api = api;
        window = Engine::Window::Create(settings);
        ASSERT_TRUE(window) << "no video driver";
        ASSERT_TRUE(window->HasGlContext())
            << "no GL context from the " << window->VideoDriver() << " driver";
        renderer = Engine::CreateRenderer(window.get());
        ASSERT_FALSE(renderer->IsNull());
        runtime = std::make_unique<Engine::Runtime>();
        // Time advances by frame count and not by the wall clock, so 60 frames are one second on
        // any machine.
        runtime->GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        renderSystem = std::make_unique<Engine::RenderSystem>(*renderer);
        runtime->SetRender(renderSystem.get());
        drawn = renderSystem->FrameDrawn.Subscribe([this] { frame = renderer->ReadPixels(); });
        scene = Engine::SampleScene::Build(runtime->GetWorld(), renderSystem.get());
    }

    void TearDown() override
    {
        // The callback uses this fixture's renderer, so it is cut off first. The rest goes in
        // reverse order of use: the runtime holds a raw pointer to the render system, which refers
        // to the renderer, which was made for the window. After a failed SetUp some pointers are
        // null, and resetting those does nothing.
        drawn.Disconnect();
        runtime.reset();
        renderSystem.reset();
        renderer.reset();
        window.reset();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime->RunFrame(1.0f / 60.0f);
    }

    // The pixel where a world point lands, from the last frame.
    Engine::Color At(const glm::vec3& world) const
    {
        const glm::vec3 screen = scene.camera->WorldToScreenPoint(world);
        const int x = static_cast<int>(screen.x);
        // Screen y counts up from the bottom while image rows count down from the top: in a frame
        // 960 high, y 0 is row 959 and y 959 is row 0. No clamping happens here, so the point
        // should be on screen.
        const int row = frame.height - 1 - static_cast<int>(screen.y);
        return frame.PixelAt(x, row);
    }

    // The weights add up to 1, so a grey of 0.5 gives 0.5 and white gives 1.
    static float Luminance(const Engine::Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::IRenderer> renderer;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::RenderSystem> renderSystem;
    Engine::Connection drawn;
    Engine::SampleScene scene;
    Engine::Image frame;
};

} // namespace TestSupport
