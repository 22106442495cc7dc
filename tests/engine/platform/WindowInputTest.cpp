// Platform events into the one-finger touch state, fed as synthetic SDL
// events through a window of SDL's "dummy" driver (no display, no GL).
#include "engine/platform/InputState.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

using Engine::EKey;
using Engine::InputState;

// Runs a real window on SDL's dummy driver and feeds it through SDL's own event queue. A test
// queues events with the Push helpers, calls Pump to play one frame, then reads the touch and key
// state from input and the application events from the recorded lists.
class WindowInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the window is created, because SDL chooses its video driver when video starts
        // up. The last argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Engine::WindowSettings settings;
        settings.api = Engine::EGraphicsApi::None;
        settings.hidden = true;
        window = Engine::Window::Create(settings);
        ASSERT_TRUE(window);
        focus = window->Events().FocusChanged.Subscribe([this](bool f) { focusEvents.push_back(f); });
        pause = window->Events().PauseChanged.Subscribe([this](bool p) { pauseEvents.push_back(p); });
        quit = window->Events().QuitRequested.Subscribe([this] { ++quits; });
        // Takes in whatever creating the window put in the queue. The lists are emptied
        // afterwards, so a test sees its own events and not those of start-up.
        Pump();
        focusEvents.clear();
        pauseEvents.clear();
    }
    // Closes the window while the lists and connections still exist, so a handler called during
    // closing has something to write to.
    void TearDown() override { window.reset(); }

    // One frame. BeginFrame has to come first: it clears the marks that last a single frame, and
    // after the poll it would wipe out what had just arrived.
    void Pump()
    {
        input.BeginFrame();
        window->PollEvents(input);
    }
    // Positions are in window units with y down from the top. SDL copies the event into its queue,
    // so the local variable may go away after the push.
    static void PushMouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void PushMotion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse.
    static void PushFinger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // Fills in the scancode and leaves the key code at 0, so keys have to be recognised by their
    // place on the keyboard and not by layout.
    static void PushKey(Uint32 type, SDL_Scancode code)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    static void PushWindowEvent(Uint8 event)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Engine::Window> window;
    InputState input;
    Engine::ScopedConnection focus;
    Engine::ScopedConnection pause;
    Engine::ScopedConnection quit;
    std::vector<bool> focusEvents;
    std::vector<bool> pauseEvents;
    int quits = 0;
};

TEST_F(WindowInputTest, LeftMouseButtonIsOneTouchWithBottomLeftOrigin)
{
    EXPECT_EQ(input.ScreenSize(), glm::ivec2(540, 960));
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 160);
    Pump();
    ASSERT_EQ(input.TouchCount(), 1);
    // The window is 960 high, so 160 from the top is 960 - 160 = 800 from the bottom. The motion
    // to 60 below gives 900 in the same way.
    EXPECT_EQ(input.Touch(0).position, glm::vec2(100.0f, 800.0f)); // y up from the bottom
    PushMotion(120, 60);
    Pump();
    EXPECT_EQ(input.Touch(0).position, glm::vec2(120.0f, 900.0f));
    PushMouseButton(SDL_MOUSEBUTTONUP, 120, 60);
    Pump();
    EXPECT_EQ(input.TouchCount(), 0);

    // Other buttons and mouse events SDL made up from touches are not the thumb.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Pump();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(WindowInputTest, FingersAreTrackedInPressOrder)
{
    PushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 9, 0.5f, 1.0f);
    Pump();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.Touch(0).id, 7);
    // Fractions scaled to 540 by 960 with y turned over: 0.25 * 540 = 135 and (1 - 0.25) * 960 =
    // 720. For the second finger, y 1.0 is the bottom edge and becomes 0.
    EXPECT_EQ(input.Touch(0).position, glm::vec2(135.0f, 720.0f));
    EXPECT_EQ(input.Touch(1).position, glm::vec2(270.0f, 0.0f));
    PushFinger(SDL_FINGERUP, 7, 0.25f, 0.25f);
    Pump();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touch(0).id, 9); // the remaining finger is now the first
}

TEST_F(WindowInputTest, EscapeIsTheBackKeyForOneFrame)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    Pump();
    EXPECT_TRUE(input.BackPressedThisFrame());
    Pump(); // still held, no longer "this frame"
    EXPECT_FALSE(input.BackPressedThisFrame());
    EXPECT_TRUE(input.KeyHeld(EKey::Back));
    // The release and the next press arrive in the same frame, and the press must still count as
    // new. Both physical keys end up as the one Back key.
    PushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK); // Android's back button
    Pump();
    EXPECT_TRUE(input.BackPressedThisFrame());
}

TEST_F(WindowInputTest, KeyboardIsASecondStick)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    Pump();
    const glm::vec2 stick = input.KeyboardStick();
    // Up and right together give (1, 1), which is scaled to length 1, so each part is 1 / sqrt(2)
    // = 0.7071. One key is a letter and the other an arrow, so the two sets can be mixed.
    EXPECT_NEAR(stick.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(stick.y, 0.7071f, 1e-3f);
}

TEST_F(WindowInputTest, WindowEventsBecomeApplicationEvents)
{
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event quitEvent{};
    quitEvent.type = SDL_QUIT;
    SDL_PushEvent(&quitEvent);
    Pump();
    // Everything was handled in a single poll, yet the changes are raised one by one and in order,
    // not merged into the final state.
    EXPECT_EQ(focusEvents, (std::vector<bool>{false, true}));
    EXPECT_EQ(pauseEvents, (std::vector<bool>{true, false}));
    EXPECT_EQ(quits, 1);
    // A finger held when the focus went is released, not stuck.
    EXPECT_EQ(input.TouchCount(), 0);
}

// However many ways the system says "in the background", the game is paused
// once and resumed once: it saves on each, and counts them.
TEST_F(WindowInputTest, PauseIsOneStateRaisedOnlyWhenItChanges)
{
    struct Case
    {
        const char* name;
        // Sent in this order and handled in one poll.
        std::vector<Uint32> events; // app events, or window events shifted by 0x10000
        std::vector<bool> pauses;
    };
    // SDL's event types end at 0xFFFF, so a window event number with this added cannot be taken
    // for one, and subtracting it gives back the byte SDL expects.
    constexpr Uint32 cWindow = 0x10000;
    // Being minimised and being in the background each hold the pause, and it ends when neither is
    // left. In the phone case WILLENTERBACKGROUND pauses, DIDENTERFOREGROUND lifts one reason
    // while the window is still minimised, and RESTORED lifts the other and resumes.
    const Case cases[] = {
        {"desktop minimise",
         {cWindow + SDL_WINDOWEVENT_MINIMIZED, cWindow + SDL_WINDOWEVENT_RESTORED},
         {true, false}},
        {"phone to the background and back",
         {SDL_APP_WILLENTERBACKGROUND, cWindow + SDL_WINDOWEVENT_FOCUS_LOST,
          cWindow + SDL_WINDOWEVENT_MINIMIZED, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND,
          SDL_APP_DIDENTERFOREGROUND, cWindow + SDL_WINDOWEVENT_FOCUS_GAINED,
          cWindow + SDL_WINDOWEVENT_RESTORED},
         {true, false}},
        {"still minimised after the foreground event",
         {SDL_APP_WILLENTERBACKGROUND, cWindow + SDL_WINDOWEVENT_MINIMIZED, SDL_APP_DIDENTERFOREGROUND},
         {true}},
        {"background without a minimise",
         {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERFOREGROUND},
         {true, false}},
        {"a second minimise while minimised",
         {cWindow + SDL_WINDOWEVENT_MINIMIZED, cWindow + SDL_WINDOWEVENT_MINIMIZED,
          cWindow + SDL_WINDOWEVENT_RESTORED, cWindow + SDL_WINDOWEVENT_MAXIMIZED},
         {true, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const Uint32 type : c.events)
        {
            if (type >= cWindow)
                PushWindowEvent(static_cast<Uint8>(type - cWindow));
            else
            {
                SDL_Event e{};
                e.type = type;
                SDL_PushEvent(&e);
            }
        }
        Pump();
        EXPECT_EQ(pauseEvents, c.pauses);
        // Leave the window in the foreground for the next case.
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        // Both reasons for a pause have to be lifted, as the cases end in different states. The
        // one that stays minimised resumes here, which is why the list is cleared after this Pump
        // and not before it.
        SDL_Event back{};
        back.type = SDL_APP_DIDENTERFOREGROUND;
        SDL_PushEvent(&back);
        Pump();
        pauseEvents.clear();
    }
}

TEST(InputStateTest, DensityFallsBackWhenTheDeviceReportsNone)
{
    InputState input;
    input.SetScreen({1080, 1920}, 0.0f);
    EXPECT_EQ(input.Dpi(), InputState::cFallbackDpi);
    // The reported value stays as the device gave it, so code can still tell a real density from
    // the fallback.
    EXPECT_EQ(input.ReportedDpi(), 0.0f);
    input.SetScreen({1080, 1920}, 440.0f);
    EXPECT_EQ(input.Dpi(), 440.0f);
}

} // namespace
