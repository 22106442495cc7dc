// Process-wide settings of the pixel-test executable only.
#include <cstdlib>

// Mesa leaks one small allocation per GL context it creates and destroys (a
// driver allocation, not ours), so LeakSanitizer is off in this executable;
// every other test executable keeps it. AddressSanitizer itself stays on.
extern "C" const char* __lsan_default_options()
{
    return "detect_leaks=0";
}

namespace
{
// SDL's offscreen driver gives a GL context with no X server; a developer
// can still pick another driver by setting SDL_VIDEODRIVER.
[[maybe_unused]] const bool cDriverChosen = setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0;
} // namespace
