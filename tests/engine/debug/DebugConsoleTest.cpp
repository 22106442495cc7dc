#include "engine/debug/DebugConsole.h"
#include "engine/app/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

namespace
{

// The console over a headless runtime: null renderer, real physics.
class DebugConsoleTest : public ::testing::Test
{
protected:
    DebugConsoleTest()
    {
        runtime.GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        runtime.SetPhysics(&physics);
        runtime.SetRender(&render);
        Engine::GameObject& crate = runtime.GetWorld().CreateObject("Crate");
        crate.AddComponent<Engine::Rigidbody>();
        crate.AddComponent<Engine::BoxCollider>();
        Engine::GameObject& floor = runtime.GetWorld().CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -1, 0});
        floor.AddComponent<Engine::BoxCollider>()->SetSize({10, 1, 10});
        Engine::GameObject& child = runtime.GetWorld().CreateObject("Child", &floor.GetTransform());
        child.SetActive(false);
    }

    Engine::Runtime runtime;
    Engine::PhysicsSystem physics{runtime.GetWorld()};
    std::unique_ptr<Engine::IRenderer> renderer = Engine::CreateNullRenderer();
    Engine::RenderSystem render{*renderer};
    Engine::DebugConsole console{runtime.GetWorld(), &render, &physics};
};

TEST_F(DebugConsoleTest, PhysicsWireframeJoinsTheFrameOnlyWhileSwitchedOn)
{
    runtime.RunFrame(0.0f);
    EXPECT_TRUE(render.LastDrawList().lines.empty());
    EXPECT_EQ(console.PhysicsLinesLastFrame(), 0);

    // Switched on the way the console's checkbox does it: through the page.
    ASSERT_TRUE(console.EnginePage().Edit("DebugDraw", true));
    EXPECT_TRUE(console.PhysicsDebugDraw());
    runtime.RunFrame(0.0f);
    // Two boxes, twelve edges each at least.
    EXPECT_GE(console.PhysicsLinesLastFrame(), 24);
    EXPECT_EQ(static_cast<int>(render.LastDrawList().lines.size()), console.PhysicsLinesLastFrame());
    for (const Engine::LineDraw& line : render.LastDrawList().lines)
        EXPECT_EQ(line.points.size(), 2u);

    console.EnginePage().Edit("DebugDraw", false);
    runtime.RunFrame(0.0f);
    EXPECT_TRUE(render.LastDrawList().lines.empty());
}

TEST_F(DebugConsoleTest, EnginePageEditsTheClocks)
{
    ASSERT_TRUE(console.EnginePage().Edit("TimeScale", 9.0f));
    EXPECT_FLOAT_EQ(runtime.GetTime().TimeScale(), 4.0f); // kept within its range
    EXPECT_FLOAT_EQ(std::get<float>(console.EnginePage().Find("TimeScale")->shown), 4.0f);
}

TEST_F(DebugConsoleTest, EveryFramePresentedIsTimed)
{
    for (int i = 0; i < 5; ++i)
        runtime.RunFrame(0.0f);
    // The first presented frame starts the clock.
    EXPECT_EQ(console.FrameTimes().Size(), 4u);
}

// Draws every tab through a Dear ImGui context of the test's own (no GL):
// the widgets and the inspector's field editor must keep ImGui's stacks
// balanced, which ImGui itself checks at the end of the frame.
TEST_F(DebugConsoleTest, DrawsEveryTabInAnImGuiFrame)
{
    auto page = std::make_shared<Engine::DebugPage>("Game");
    int value = 3;
    page->AddInt(
        "Levels", "LevelIndex", [&] { return value; }, [&](int v) { value = v; });
    page->AddAction("Levels", "Finish", [] {});
    page->AddFloat("Levels", "Ratio", [] { return 0.5f; });
    console.AddPage(page);
    console.Select(runtime.GetWorld().Roots().front());

    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(540, 960);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    for (const char* tab : {"Engine", "Game", "Frame times", "Hierarchy"})
    {
        console.ShowTab(tab);
        // A tab selected in one frame shows its contents from the next.
        for (int frame = 0; frame < 2; ++frame)
        {
            ImGui::NewFrame();
            console.DrawUi();
            ImGui::Render();
            EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0) << tab;
            runtime.RunFrame(0.0f);
        }
    }
    ImGui::DestroyContext();
}

} // namespace
