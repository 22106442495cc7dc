/*
 * Starts the running executable again as a child process and reads what it prints through a pipe.
 * RunChild prepares the arguments and environment, spawns the child with its standard output on
 * the pipe, cuts the stream into lines for the callback and finally collects the exit status.
 * ChildFigures sits on top of it and turns "key: value" lines into a map.
 */
#include "bench/ChildProcess.h"

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Bench
{

int RunChild(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
             const std::function<void(const std::string&)>& onLine)
{
    // The extra entries go first because getenv returns the first match: an added LP_NUM_THREADS=2
    // wins over an inherited one.
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    std::vector<char*> argv;
    static char exe[] = "/proc/self/exe";
    argv.push_back(exe);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // Pointers are taken only once `environment` is complete, since growing the vector would move
    // its strings.
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its standard output into the pipe and drops the read end, which only the
    // parent uses.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own write end, or read would never report end of file and the loop
    // below would hang.
    close(pipeEnds[1]);
    if (spawned != 0)
    {
        close(pipeEnds[0]);
        return -1;
    }
    std::string pending;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    {
        pending.append(buffer, static_cast<std::size_t>(got));
        // A read can end in the middle of a line: after "a: 1\nb" the callback gets "a: 1" and "b"
        // waits for the next read.
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n'))
        {
            onLine(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    // Waiting only after end of file keeps the child from blocking on a full pipe, and it reaps
    // the process. A child ended by a signal gives -1.
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// "frames: 120" becomes the entry "frames" with 120; lines without ": " are passed over and a
// repeated key keeps its last value. The exit status is not reported, so callers recognise a
// failed run by a missing key.
std::map<std::string, double> ChildFigures(const std::string& bench,
                                           const std::vector<std::string>& environment)
{
    std::map<std::string, double> figures;
    RunChild({"--bench", bench}, environment,
             [&](const std::string& line)
             {
                 const std::size_t colon = line.find(": ");
                 if (colon != std::string::npos)
                     figures[line.substr(0, colon)] = std::strtod(line.c_str() + colon + 2, nullptr);
             });
    return figures;
}

} // namespace Bench
