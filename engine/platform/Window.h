#pragma once

#include "engine/platform/ApplicationEvents.h"
#include "engine/platform/InputState.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine
{

enum class EGraphicsApi
{
    None,     // a window without a GL context (null renderer)
    OpenGL33, // desktop core profile
    Gles30,   // what phones have; the same shaders run on it
};

struct WindowSettings
{
    std::string title = "Vaultline";
    int width = 540; // points; portrait like the phone
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;
    bool highDpi = true;
    bool hidden = false; // tests and benchmarks
    EGraphicsApi api = EGraphicsApi::OpenGL33;
    // A PNG the desktop shows for the window (title bar, task switcher);
    // empty or unreadable leaves the system's default.
    std::string iconFile;
};

// The game's one window, its GL context and the platform event pump.
//
// Without a display SDL picks its "offscreen" driver (EGL, no X server), so
// a GL context exists even on a build machine; with SDL_VIDEODRIVER=dummy
// there is a window but no GL. Vsync is off (swap interval 0); frame pacing
// is the runtime's frame limiter. F11 and Alt+Enter toggle fullscreen.
class Window
{
public:
    // Null when the video system cannot start at all (the reason is logged).
    // A GL context that cannot be created leaves a window without one.
    static std::unique_ptr<Window> Create(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains the platform's event queue into `input` and Events(). Call
    // input.BeginFrame() first each frame.
    void PollEvents(InputState& input);
    ApplicationEvents& Events();

    bool HasGlContext() const;
    bool IsGles() const;
    // Which SDL video driver runs ("x11", "wayland", "offscreen", "dummy"...).
    std::string VideoDriver() const;

    glm::ivec2 SizeInPoints() const;
    glm::ivec2 DrawableSize() const; // pixels; larger on high-DPI screens
    float Dpi() const;               // 0 when the display does not say

    // Points; a fullscreen window keeps the display's size.
    void SetSize(glm::ivec2 points);
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    bool IsMinimized() const;
    bool HasFocus() const;

    void SwapBuffers();
    // Vertical sync: wait for `interval` vertical blanks per swap (0 = off).
    // False when there is no GL context or the driver refuses.
    bool SetSwapInterval(int interval);
    // Makes this window's GL context the current one (several may exist).
    void MakeCurrent();

    // For other facilities' backends (the debug overlay): the SDL_Window*
    // and SDL_GLContext, and a hook that sees every SDL_Event* first.
    // The SDL_Window* may be replaced when the window is resized (see
    // SdlWindow.cpp); this counts the replacements, so a holder of the old
    // one knows to let go.
    void* NativeWindow() const;
    std::uint32_t SurfaceGeneration() const;
    void* NativeGlContext() const;
    using RawEventHook = std::function<void(const void* sdlEvent)>;
    void SetRawEventHook(RawEventHook hook);

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    void FitSurfaceToSize();
    std::unique_ptr<Impl> mImpl;
};

} // namespace Engine
