// Platform events into the input state and the application events.
#include "engine/platform/Window.h"

#include "engine/platform/backend/SdlWindowImpl.h"

#include <SDL.h>

#include <cmath>

namespace Engine
{
namespace
{
// Share of full deflection, on the 0 to 1 scale Axis() works in, below which a stick axis reads as
// centred.
constexpr float cStickDeadZone = 0.2f;

// Goes by physical key position, so W, A, S and D stay in the same place on every keyboard layout.
// Both Enter keys give one EKey. A key without a case becomes EKey::Count, which PollEvents still
// hands to SetKey.
EKey KeyFromScancode(SDL_Scancode code)
{
    switch (code)
    {
    case SDL_SCANCODE_ESCAPE:
        return EKey::Escape;
    case SDL_SCANCODE_AC_BACK:
        return EKey::Back;
    case SDL_SCANCODE_SPACE:
        return EKey::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return EKey::Enter;
    case SDL_SCANCODE_UP:
        return EKey::Up;
    case SDL_SCANCODE_DOWN:
        return EKey::Down;
    case SDL_SCANCODE_LEFT:
        return EKey::Left;
    case SDL_SCANCODE_RIGHT:
        return EKey::Right;
    case SDL_SCANCODE_W:
        return EKey::W;
    case SDL_SCANCODE_A:
        return EKey::A;
    case SDL_SCANCODE_S:
        return EKey::S;
    case SDL_SCANCODE_D:
        return EKey::D;
    case SDL_SCANCODE_F1:
        return EKey::F1;
    case SDL_SCANCODE_F11:
        return EKey::F11;
    default:
        return EKey::Count;
    }
}

// Maps a raw axis value to about -1..1 with the sign kept. A raw 6000 is 0.18 and inside the dead
// zone, so it gives 0; 16384 is 0.5 and gives (0.5 - 0.2) / 0.8 = 0.375; 32767 gives 1. Each axis
// is judged alone, so a small sideways drift vanishes even while the other axis is pushed fully.
float Axis(Sint16 raw)
{
    const float v = static_cast<float>(raw) / 32767.0f;
    if (std::abs(v) < cStickDeadZone)
        return 0.0f;
    // Rescale so the stick starts at 0 just outside the dead zone.
    return std::copysign((std::abs(v) - cStickDeadZone) / (1.0f - cStickDeadZone), v);
}
} // namespace

void Window::PollEvents(InputState& input)
{
    Impl& impl = *mImpl;
    const glm::ivec2 drawable = DrawableSize();
    const glm::ivec2 points = SizeInPoints();
    // Set before the queue is drained, so the events below are handled against this frame's
    // screen.
    input.SetScreen(drawable, Dpi());
    // Mouse coordinates are in points, top-left origin; ours are pixels from
    // the bottom-left.
    const glm::vec2 pointToPixel(points.x > 0 ? static_cast<float>(drawable.x) / points.x : 1.0f,
                                 points.y > 0 ? static_cast<float>(drawable.y) / points.y : 1.0f);
    // Scales points to pixels, then flips y. With a 540x960 window drawn at 1080x1920, a click at
    // (100, 200) becomes (200, 1920 - 400) = (200, 1520).
    auto fromMouse = [&](int x, int y)
    {
        return glm::vec2(static_cast<float>(x) * pointToPixel.x,
                         static_cast<float>(drawable.y) - static_cast<float>(y) * pointToPixel.y);
    };
    // SDL gives fingers as fractions of the window, so no point scale is needed: (0.25, 0.25) on
    // 1080x1920 becomes (270, 1440).
    auto fromFinger = [&](float x, float y)
    { return glm::vec2(x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y)); };

    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        // The hook only watches: it returns nothing, and the event is handled below whatever it
        // did.
        if (impl.rawHook)
            impl.rawHook(&event);
        switch (event.type)
        {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Only announces the wish to quit; the rest of the queue is still drained.
            impl.events.QuitRequested.Invoke();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // The finger-up events may not come once the app is in the background, so touches end
            // here, before the pause listeners run.
            input.CancelAllTouches();
            impl.inBackground = true;
            impl.UpdatePaused();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            impl.inBackground = false;
            // Coming to the foreground ends the pause only if the window is not also minimised;
            // UpdatePaused() combines both flags and stays silent when the result is unchanged.
            impl.UpdatePaused();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                impl.focused = true;
                impl.events.FocusChanged.Invoke(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Releases can be lost with the focus; a stuck finger would steer forever.
                impl.focused = false;
                input.CancelAllTouches();
                impl.events.FocusChanged.Invoke(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                impl.minimized = true;
                impl.UpdatePaused();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            // A minimised window can come back directly as maximised, so both events clear the
            // flag.
            case SDL_WINDOWEVENT_MAXIMIZED:
                impl.minimized = false;
                impl.UpdatePaused();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Must come first: it may replace the SDL window, and the sizes passed on below
                // have to be those of the new one.
                FitSurfaceToSize();
                input.SetScreen(DrawableSize(), Dpi());
                impl.events.Resized.Invoke(DrawableSize());
                break;
            case SDL_WINDOWEVENT_CLOSE:
                // SDL normally follows the closing of its last window with SDL_QUIT, so listeners
                // can hear this request twice.
                impl.events.QuitRequested.Invoke();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes up from a touch carry SDL_TOUCH_MOUSEID and are skipped,
            // since the finger events already report that touch. Other buttons do nothing.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                input.PointerDown(InputState::cMouseTouchId, fromMouse(event.button.x, event.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                input.PointerUp(InputState::cMouseTouchId, fromMouse(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Motion is passed on with or without a button held, so PointerMove also hears plain
            // hovering.
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input.PointerMove(InputState::cMouseTouchId, fromMouse(event.motion.x, event.motion.y));
            break;
        case SDL_FINGERDOWN:
            input.PointerDown(static_cast<std::int64_t>(event.tfinger.fingerId),
                              fromFinger(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            input.PointerMove(static_cast<std::int64_t>(event.tfinger.fingerId),
                              fromFinger(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            input.PointerUp(static_cast<std::int64_t>(event.tfinger.fingerId),
                            fromFinger(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        {
            const bool down = event.type == SDL_KEYDOWN;
            const EKey key = KeyFromScancode(event.key.keysym.scancode);
            input.SetKey(key, down);
            const bool altEnter = key == EKey::Enter && (event.key.keysym.mod & KMOD_ALT) != 0;
            // Key repeats are left out, or holding F11 would flip the mode back and forth. SetKey
            // above has already seen the key, so Alt+Enter also counts as Enter.
            if (down && event.key.repeat == 0 && (key == EKey::F11 || altEnter))
                ToggleFullscreen();
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // One controller at a time: others are ignored while it is open.
            if (impl.controller == nullptr)
            {
                // Here `which` is a device index, but in the removal and axis events it is an
                // instance id. The id is therefore looked up and kept for those comparisons.
                impl.controller = SDL_GameControllerOpen(event.cdevice.which);
                if (impl.controller != nullptr)
                    impl.controllerInstance =
                        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(impl.controller));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (impl.controller != nullptr && event.cdevice.which == impl.controllerInstance)
            {
                SDL_GameControllerClose(impl.controller);
                impl.controller = nullptr;
                impl.controllerInstance = -1;
                // An unplugged stick sends no return to centre, so it is centred here or the last
                // direction would stay held.
                impl.rawStick = glm::vec2(0.0f);
                input.SetGamepadStick(impl.rawStick);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.which == impl.controllerInstance)
            {
                // Controller y grows downwards; ours grows up.
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                    impl.rawStick.x = Axis(event.caxis.value);
                else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                    impl.rawStick.y = -Axis(event.caxis.value);
                // An event carries a single axis; rawStick remembers the other, so the pair is
                // always sent whole.
                input.SetGamepadStick(impl.rawStick);
            }
            break;
        default:
            break;
        }
    }
}

} // namespace Engine
