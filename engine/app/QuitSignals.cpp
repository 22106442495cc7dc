#include "engine/app/QuitSignals.h"

namespace Engine
{
namespace
{
// Only a lock-free flag may be touched from a signal handler.
volatile std::sig_atomic_t gQuitSignalled = 0;

extern "C" void OnQuitSignal(int)
{
    gQuitSignalled = 1;
}
} // namespace

QuitSignals::QuitSignals()
{
    struct sigaction action
    {
    };
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted blocking calls resume: the flag is read between frames.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &mPreviousTerm);
    ::sigaction(SIGINT, &action, &mPreviousInt);
}

QuitSignals::~QuitSignals()
{
    ::sigaction(SIGTERM, &mPreviousTerm, nullptr);
    ::sigaction(SIGINT, &mPreviousInt, nullptr);
}

bool QuitSignals::TakeRequest()
{
    if (gQuitSignalled == 0)
        return false;
    gQuitSignalled = 0;
    return true;
}

} // namespace Engine
