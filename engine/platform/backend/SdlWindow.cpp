/*
 * Opens the SDL window with an optional GL context, and falls back in steps: a GL window that
 * fails becomes a plain one, a context that fails leaves drawing off, and Create returns null only
 * when the video system or the plain window fails. All state sits in Window::Impl, shared with
 * PollEvents, which sets the focus, minimised and controller fields that are read or released
 * here. A null glContext is the sign for "no drawing" that the GL methods test. Since
 * FitSurfaceToSize can put another SDL window under the same context, the window pointer is read
 * from Impl at each use.
 */
#include "engine/platform/Window.h"

#include "engine/log/Log.h"
#include "engine/platform/backend/SdlWindowImpl.h"

#include <SDL.h>
#include <stb_image.h>

namespace Engine
{
namespace
{
void Report(Log::ELevel level, const std::string& message)
{
    Log::Forced(level, "[Window] " + message);
}

// A missing or broken icon is reported and the desktop's default stays: the
// game must open whatever the file holds.
void SetIcon(SDL_Window* window, const std::string& file)
{
    int width = 0, height = 0, channels = 0;
    constexpr int cLargestSide = 1024;
    // Reads only the header, so an image with a side over 1024 is turned away before memory is
    // spent on decoding it.
    if (stbi_info(file.c_str(), &width, &height, &channels) != 1 || width <= 0 || height <= 0 ||
        width > cLargestSide || height > cLargestSide)
    {
        Report(Log::ELevel::Warning, fmt::format("No window icon: '{}' is not a readable image", file));
        return;
    }
    // The final 4 asks for RGBA whatever the file holds; the 32 bits, the row length of width * 4
    // and the RGBA32 format below depend on it.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr)
    {
        Report(Log::ELevel::Warning, fmt::format("No window icon: '{}': {}", file, stbi_failure_reason()));
        return;
    }
    if (SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32))
    {
        // SDL keeps its own copy of the icon. The surface only borrows `pixels`, so it is freed
        // first and the pixels after it.
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
    stbi_image_free(pixels);
}

// On failure glContext stays null and the window remains usable without drawing. On success SDL
// has made the new context current, which the swap interval call below needs.
bool CreateContext(Window::Impl& impl, const WindowSettings& settings)
{
    impl.glContext = SDL_GL_CreateContext(impl.window);
    if (impl.glContext == nullptr)
    {
        Report(Log::ELevel::Error,
               fmt::format("Cannot create an {} context ({}); drawing is off (null renderer)",
                           settings.api == EGraphicsApi::Gles30 ? "OpenGL ES 3.0" : "OpenGL 3.3",
                           SDL_GetError()));
        return false;
    }
    impl.gles = settings.api == EGraphicsApi::Gles30;
    // Vsync off: the runtime paces frames itself. Some drivers refuse, harmlessly.
    if (SDL_GL_SetSwapInterval(0) != 0)
        Log::InfoFrom("Window", "Swap interval 0 refused by the driver: {}", SDL_GetError());
    return true;
}
} // namespace

Window::Window(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings)
{
    // The mouse is mapped to one touch by us; SDL's own touch<->mouse
    // emulation would count every press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Hints are set before the subsystems start, so that SDL sees them while starting up.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Android's back button then arrives as a key, which KeyFromScancode turns into EKey::Back,
    // instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Keeps SDL from catching SIGINT and SIGTERM and turning them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        Report(Log::ELevel::Error, fmt::format("Cannot start the video system: {}", SDL_GetError()));
        return nullptr;
    }
    // Controllers are optional: a machine without them (or without udev) still plays.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::InfoFrom("Window", "No game controller support: {}", SDL_GetError());

    auto impl = std::make_unique<Impl>();
    Uint32 flags = SDL_WINDOW_SHOWN;
    // Replaces SDL_WINDOW_SHOWN instead of adding to it; the flags after this one are added.
    if (settings.hidden)
        flags = SDL_WINDOW_HIDDEN;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    const bool wantGl = settings.api != EGraphicsApi::None;
    if (wantGl)
    {
        // GL attributes are global to SDL, so those set for an earlier window would otherwise
        // carry over. They must be set before SDL_CreateWindow, which picks the pixel format from
        // them.
        SDL_GL_ResetAttributes();
        if (settings.api == EGraphicsApi::Gles30)
        {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        }
        else
        {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        }
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        impl->window =
            SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height, flags | SDL_WINDOW_OPENGL);
        if (impl->window == nullptr)
            Report(Log::ELevel::Error,
                   fmt::format("Cannot open a GL window ({}); trying one without drawing", SDL_GetError()));
    }
    // Reached with a null window in two cases: no GL was asked for, or the GL window failed. The
    // flags are the same except for SDL_WINDOW_OPENGL.
    if (impl->window == nullptr)
        impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (impl->window == nullptr)
    {
        Report(Log::ELevel::Error, fmt::format("Cannot open a window: {}", SDL_GetError()));
        // No Window exists yet whose destructor could stop the subsystems, so it is done here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    if (!settings.iconFile.empty())
        SetIcon(impl->window, settings.iconFile);
    // The flag is asked of the window itself, because the fallback window was made without GL and
    // must not be given a context. The size stored here is what FitSurfaceToSize compares with
    // later.
    if (wantGl && (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_OPENGL) != 0 &&
        CreateContext(*impl, settings))
        SDL_GetWindowSize(impl->window, &impl->surfaceSize.x, &impl->surfaceSize.y);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

// Releases in reverse order of creation: the context before the window it draws to, and both
// before the video system they live in.
Window::~Window()
{
    if (mImpl->controller != nullptr)
        SDL_GameControllerClose(mImpl->controller);
    if (mImpl->glContext != nullptr)
        SDL_GL_DeleteContext(mImpl->glContext);
    if (mImpl->window != nullptr)
        SDL_DestroyWindow(mImpl->window);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

ApplicationEvents& Window::Events()
{
    return mImpl->events;
}
bool Window::HasGlContext() const
{
    return mImpl->glContext != nullptr;
}
bool Window::IsGles() const
{
    return mImpl->gles;
}

std::string Window::VideoDriver() const
{
    const char* name = SDL_GetCurrentVideoDriver();
    // SDL returns null when no video driver runs, and a std::string cannot be built from null.
    return name != nullptr ? name : "";
}

glm::ivec2 Window::SizeInPoints() const
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(mImpl->window, &w, &h);
    return {w, h};
}

// With a context this can exceed the size in points: a 540x960 window on a 2x screen gives
// 1080x1920. Without one it equals the points, so PollEvents scales the mouse by 1.
glm::ivec2 Window::DrawableSize() const
{
    int w = 0;
    int h = 0;
    if (mImpl->glContext != nullptr)
        SDL_GL_GetDrawableSize(mImpl->window, &w, &h);
    else
        SDL_GetWindowSize(mImpl->window, &w, &h);
    return {w, h};
}

float Window::Dpi() const
{
    float diagonal = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(mImpl->window);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0)
        return 0.0f;
    return diagonal;
}

void Window::SetSize(glm::ivec2 points)
{
    // Nothing else is updated here: the surface, the input's screen and the Resized listeners
    // follow when PollEvents meets SDL's size event.
    SDL_SetWindowSize(mImpl->window, points.x, points.y);
}

// SDL's offscreen driver draws into an EGL pbuffer made once, at the size the
// window had when it was created; resizing the window (or going fullscreen)
// leaves the surface as it was, so only its old corner would be drawn. The
// driver cannot resize a pbuffer, so the window is remade at its new size and
// the same GL context (its textures, buffers, programs) moves onto it.
void Window::FitSurfaceToSize()
{
    // Other drivers resize their own surface, and without a context there is none to fit.
    if (mImpl->glContext == nullptr || VideoDriver() != "offscreen")
        return;
    SDL_Window* old = mImpl->window;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(old, &w, &h);
    // An unchanged size needs no new surface, and one with a zero side could not be made.
    if (glm::ivec2(w, h) == mImpl->surfaceSize || w <= 0 || h <= 0)
        return;
    // Flags that describe how the window was set up. The rest, such as input focus, are passing
    // state and are not carried over.
    const Uint32 kept = SDL_WINDOW_HIDDEN | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE |
                        SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* replacement =
        SDL_CreateWindow(SDL_GetWindowTitle(old), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                         (SDL_GetWindowFlags(old) & kept) | SDL_WINDOW_OPENGL);
    // The context moves while the old window still exists, so a failure here can go back to it.
    if (replacement == nullptr || SDL_GL_MakeCurrent(replacement, mImpl->glContext) != 0)
    {
        Log::WarningFrom("Window", "Cannot remake the offscreen surface at {}x{}: {}", w, h, SDL_GetError());
        if (replacement != nullptr)
            SDL_DestroyWindow(replacement);
        // The failed attempt may have left the context bound to nothing, so it is tied to the old
        // window again.
        SDL_GL_MakeCurrent(old, mImpl->glContext);
        mImpl->surfaceSize = {w, h}; // do not retry every frame
        return;
    }
    // Only now is the old window out of use. Raising the generation tells holders of
    // NativeWindow() that their pointer is dead.
    SDL_DestroyWindow(old);
    mImpl->window = replacement;
    mImpl->surfaceSize = {w, h};
    ++mImpl->surfaceGeneration;
}

std::uint32_t Window::SurfaceGeneration() const
{
    return mImpl->surfaceGeneration;
}

void Window::SetFullscreen(bool fullscreen)
{
    if (SDL_SetWindowFullscreen(mImpl->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::WarningFrom("Window", "Cannot switch fullscreen {}: {}", fullscreen ? "on" : "off",
                         SDL_GetError());
}

bool Window::IsFullscreen() const
{
    // Asks SDL instead of keeping a flag, so a switch that failed does not confuse
    // ToggleFullscreen().
    return (SDL_GetWindowFlags(mImpl->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool Window::IsMinimized() const
{
    return mImpl->minimized;
}
bool Window::HasFocus() const
{
    return mImpl->focused;
}

void Window::SwapBuffers()
{
    if (mImpl->glContext != nullptr)
        SDL_GL_SwapWindow(mImpl->window);
}

bool Window::SetSwapInterval(int interval)
{
    if (mImpl->glContext == nullptr)
        return false;
    // The swap interval applies to whichever context is current, so ours has to be current first.
    MakeCurrent();
    if (SDL_GL_SetSwapInterval(interval) == 0)
        return true;
    Log::InfoFrom("Window", "Swap interval {} refused by the driver: {}", interval, SDL_GetError());
    return false;
}

void Window::MakeCurrent()
{
    if (mImpl->glContext != nullptr && SDL_GL_GetCurrentContext() != mImpl->glContext)
        SDL_GL_MakeCurrent(mImpl->window, mImpl->glContext);
}

void* Window::NativeWindow() const
{
    return mImpl->window;
}
void* Window::NativeGlContext() const
{
    return mImpl->glContext;
}
void Window::SetRawEventHook(RawEventHook hook)
{
    // An empty function removes the hook, since PollEvents tests it before calling.
    mImpl->rawHook = std::move(hook);
}

} // namespace Engine
