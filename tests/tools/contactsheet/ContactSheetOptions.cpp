// Process-wide settings of the contact-sheet test executable only.
#include <cstdlib>

// Mesa leaks one small allocation per GL context (a driver allocation, not
// ours): leak detection is off here, as in the pixel tests.
extern "C" const char* __lsan_default_options()
{
    return "detect_leaks=0";
}

namespace
{
[[maybe_unused]] const bool cDriverChosen = setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0;
} // namespace
