#include "engine/host/AppEvents.h"
#include "engine/platform/InputState.h"
#include "engine/platform/InputSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Without a window the input stage still runs: a nominal portrait screen
// at the fallback density, and a feed that writes scripted touches after
// the frame flags are cleared — what the autopilot and tests drive.
TEST(HeadlessInputTest, AWindowlessStageHasAScreenAndAppliesItsFeedEachFrame)
{
    Engine::AppEvents events;
    Engine::InputSystem input(nullptr, events);
    EXPECT_EQ(input.State().ScreenSize(), Engine::InputSystem::cHeadlessScreen);
    EXPECT_EQ(input.State().Dpi(), Engine::InputState::cFallbackDpi);

    int frame = 0;
    std::vector<int> counts;
    input.SetFeed(
        [&](Engine::InputState& state)
        {
            if (frame == 0)
                state.PointerDown(1, {100, 200});
            if (frame == 1)
                state.SetKey(Engine::EKey::Space, true);
            if (frame == 2)
                state.PointerUp(1, {100, 200});
            counts.push_back(state.TouchCount());
        });
    for (; frame < 4; ++frame)
        input.PollEvents();
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 0, 0}));

    input.SetFeed({});
    input.PollEvents();
    EXPECT_TRUE(input.State().KeyHeld(Engine::EKey::Space));
    EXPECT_FALSE(input.State().KeyPressedThisFrame(Engine::EKey::Space)) << "frame flags cleared each poll";
}

} // namespace
