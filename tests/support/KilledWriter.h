#pragma once

// Crash tests of the savers: a child process writes forever and is killed
// at an exact step of an atomic write, which it reports itself and where it
// then waits to die. No timing is involved, so the kill lands inside a save
// however loaded the machine is, and every step of a save is covered.

#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport
{

// Steps of one atomic write, and the step after which its content is the
// one on disk.
inline constexpr int cStepsPerWrite = 5;
inline constexpr int cDurableStep = static_cast<int>(Engine::EAtomicWriteStep::Renamed);

namespace KilledWriterDetail
{
inline int gStopAt = 0;
inline int gPassed = 0;
inline int gReportFd = -1;

inline void Observe(Engine::EAtomicWriteStep)
{
    if (++gPassed != gStopAt)
        return;
    const char byte = 1;
    (void)!::write(gReportFd, &byte, 1);
    for (;;)
        ::pause();
}
} // namespace KilledWriterDetail

// Runs `writeForever` in a child and kills it at the `stopAt`-th write step
// it passes (counted from 1 over all its writes). Fails when the child ends
// before it gets there.
inline ::testing::AssertionResult KillAtWriteStep(int stopAt, const std::function<void()>& writeForever)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return ::testing::AssertionFailure() << "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return ::testing::AssertionFailure() << "no fork";
    if (child == 0)
    {
        ::close(pipeEnds[0]);
        KilledWriterDetail::gStopAt = stopAt;
        KilledWriterDetail::gReportFd = pipeEnds[1];
        Engine::AtomicFile::SetStepObserver(&KilledWriterDetail::Observe);
        try
        {
            writeForever();
        }
        catch (...)
        {
        }
        ::_exit(1);
    }
    ::close(pipeEnds[1]);
    char byte = 0;
    const bool reached = ::read(pipeEnds[0], &byte, 1) == 1;
    ::close(pipeEnds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!reached)
        return ::testing::AssertionFailure()
               << "the writer stopped before step " << stopAt << " (status " << status << ")";
    if (!WIFSIGNALED(status))
        return ::testing::AssertionFailure() << "the writer was not killed: status " << status;
    return ::testing::AssertionSuccess();
}

// How many writes made it to disk when the writer died at `stopAt`.
inline int DurableWritesAt(int stopAt)
{
    const int completed = (stopAt - 1) / cStepsPerWrite;
    const int stepOfLast = (stopAt - 1) % cStepsPerWrite;
    return completed + (stepOfLast >= cDurableStep ? 1 : 0);
}

} // namespace TestSupport
