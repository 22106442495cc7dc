#pragma once

#include "engine/render/DebugOverlay.h"
#include "engine/render/IRenderer.h"

namespace Engine
{

class Window;

// Dear ImGui over SDL2 + OpenGL3, started the first time the overlay shows.
class GlOverlayBackend
{
public:
    GlOverlayBackend(Window& window, bool gles);
    ~GlOverlayBackend();
    GlOverlayBackend(const GlOverlayBackend&) = delete;
    GlOverlayBackend& operator=(const GlOverlayBackend&) = delete;

    // Every SDL event passes here (F1 toggles the overlay); `backend` may be
    // null while ImGui is not started.
    static void HandleEvent(DebugOverlay& overlay, GlOverlayBackend* backend, const void* sdlEvent);
    void Render(DebugOverlay& overlay, const RenderStats& stats);

private:
    // Where the panels were drawn this frame, for judging the next press.
    static void RecordPanels(DebugOverlay& overlay);
};

} // namespace Engine
