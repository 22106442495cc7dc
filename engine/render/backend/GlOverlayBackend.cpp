/*
 * Connects the debug overlay to Dear ImGui, from input through drawing. HandleEvent toggles the
 * overlay, feeds ImGui and decides whether a press belongs to a panel; Render builds and draws the
 * ImGui frame, and RecordPanels stores where its windows ended up. That makes a loop: a press is
 * judged against the rectangles recorded by the latest Render. Events and rectangles are both
 * converted to pixels with the origin at the bottom left, and the two conversions must stay in
 * step.
 */
#include "engine/render/backend/GlOverlayBackend.h"

#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <vector>

namespace Engine
{

GlOverlayBackend::GlOverlayBackend(Window& window, bool gles)
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to wherever the game was started
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window.NativeWindow()), window.NativeGlContext());
    ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");
}

GlOverlayBackend::~GlOverlayBackend()
{
    // Torn down in the reverse order of the constructor: both backends keep their data in the
    // ImGui context, so the context goes last.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void GlOverlayBackend::HandleEvent(DebugOverlay& overlay, GlOverlayBackend* backend, const void* sdlEvent)
{
    const auto* event = static_cast<const SDL_Event*>(sdlEvent);
    // The toggle works without a backend, since showing the overlay is what gets one created.
    // Ignoring key repeats keeps a held F1 from flickering it.
    if (event->type == SDL_KEYDOWN && event->key.repeat == 0 && event->key.keysym.scancode == SDL_SCANCODE_F1)
        overlay.Toggle();
    if (backend != nullptr)
    {
        ImGui_ImplSDL2_ProcessEvent(event);
        // ImGui's own answer is last frame's hover, and a touch has none
        // before it lands: judge a press by where it lands.
        const ImGuiIO& io = ImGui::GetIO();
        // Mouse positions come in points from the top: with 600 points at scale 2, y = 100 becomes
        // 1200 - 200 = 1000 pixels from the bottom. Finger positions are fractions of the window,
        // so y = 0.25 becomes 0.75 * 1200 = 900.
        const glm::vec2 pixelsPerPoint(io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y);
        const float height = io.DisplaySize.y * pixelsPerPoint.y;
        if (event->type == SDL_MOUSEBUTTONDOWN)
            overlay.SetPressOnPanel(
                overlay.CoversPoint({static_cast<float>(event->button.x) * pixelsPerPoint.x,
                                     height - static_cast<float>(event->button.y) * pixelsPerPoint.y}));
        else if (event->type == SDL_FINGERDOWN && !overlay.PressOnPanel())
            overlay.SetPressOnPanel(
                overlay.CoversPoint({event->tfinger.x * io.DisplaySize.x * pixelsPerPoint.x,
                                     (1.0f - event->tfinger.y) * height}));
        else if (event->type == SDL_MOUSEBUTTONUP || event->type == SDL_FINGERUP)
            overlay.SetPressOnPanel(false);
        overlay.SetWantsPointer(overlay.IsVisible() && (io.WantCaptureMouse || overlay.PressOnPanel()));
    }
}

void GlOverlayBackend::RecordPanels(DebugOverlay& overlay)
{
    const ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 scale(io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y);
    const float height = io.DisplaySize.y * scale.y;
    std::vector<DebugOverlay::PanelRect> panels;
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
    {
        if (!window->Active || window->Hidden || (window->Flags & ImGuiWindowFlags_NoMouseInputs) != 0)
            continue;
        const glm::vec2 topLeft(window->Pos.x * scale.x, height - window->Pos.y * scale.y);
        const glm::vec2 size(window->Size.x * scale.x, window->Size.y * scale.y);
        // Stored as lower-left and upper-right corners. At scale 1 and height 600, a window at (8,
        // 8) sized 200 x 100 gives (8, 492) to (208, 592).
        panels.push_back({{topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y}});
    }
    overlay.SetPanels(std::move(panels));
}

void GlOverlayBackend::Render(DebugOverlay& overlay, const RenderStats& stats)
{
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::Begin("Renderer", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::Text("%.1f fps", static_cast<double>(ImGui::GetIO().Framerate));
    ImGui::Text("draws %d  triangles %d", stats.drawCalls, stats.triangles);
    ImGui::Text("culled %d  particles %d  casters %d", stats.culledObjects, stats.particles,
                stats.shadowCasters);
    ImGui::End();
    // Listeners add their own windows here, which ImGui allows only between NewFrame and Render.
    // RecordPanels follows so that it sees those windows too.
    overlay.Draw.Invoke();
    RecordPanels(overlay);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace Engine
