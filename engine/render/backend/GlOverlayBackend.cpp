#include "engine/render/backend/GlOverlayBackend.h"

#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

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
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void GlOverlayBackend::HandleEvent(DebugOverlay& overlay, GlOverlayBackend* backend, const void* sdlEvent)
{
    const auto* event = static_cast<const SDL_Event*>(sdlEvent);
    if (event->type == SDL_KEYDOWN && event->key.repeat == 0 && event->key.keysym.scancode == SDL_SCANCODE_F1)
        overlay.Toggle();
    if (backend != nullptr)
    {
        ImGui_ImplSDL2_ProcessEvent(event);
        overlay.SetWantsPointer(overlay.IsVisible() && ImGui::GetIO().WantCaptureMouse);
    }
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
    overlay.Draw.Invoke();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace Engine
