#pragma once

#include <csignal>

namespace Engine
{

// Turns SIGTERM and SIGINT (a desktop session logging out, Ctrl+C, a
// service manager stopping us) into an ordinary quit, so the quit-time save
// runs instead of the process dying with unsaved progress. The handler only
// sets a flag; the frame loop reads it between frames. While an instance
// lives it owns the two signals; its destruction restores what was there.
class QuitSignals
{
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Whether a quit signal arrived since the last call; clears the flag.
    static bool TakeRequest();

private:
    struct sigaction mPreviousTerm
    {
    };
    struct sigaction mPreviousInt
    {
    };
};

} // namespace Engine
