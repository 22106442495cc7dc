// Figures of the scene-object runtime: per-frame dispatch, object churn and
// process start to the first headless frame.

#include "bench/BenchRegistry.h"
#include "engine/scene/World.h"

#include <chrono>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Counter final : public Engine::Component
{
    VL_COMPONENT(Counter)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;
    int count = 0;

protected:
    void Update() override { ++count; }
};

class Passive final : public Engine::Component
{
    VL_COMPONENT(Passive)
public:
    float value = 0.0f;
};

// A hundred holders with a hundred children each give 100 * 100 = 10,000 Counters. The tree is
// built once and only DispatchUpdate sits between the clock reads, so each of the 200 samples is
// the cost of one frame's dispatch.
double DispatchTenThousand()
{
    Engine::World world;
    for (int i = 0; i < 100; ++i)
    {
        Engine::GameObject& holder = world.CreateObject("holder");
        for (int j = 0; j < 100; ++j)
            world.CreateObject("item", &holder.GetTransform()).AddComponent<Counter>();
    }
    // Done before the sampling loop so that start work is not counted in the first frame's sample.
    world.RunPendingStarts();
    std::vector<double> samples;
    for (int frame = 0; frame < 200; ++frame)
    {
        const auto start = Clock::now();
        world.DispatchUpdate();
        samples.push_back(MsSince(start));
    }
    return Bench::Median(samples);
}

// A sample covers a whole round: 1,000 objects created with three components each, then destroyed
// and flushed, so 3,000 components come and go per round.
double CreateDestroyThousand()
{
    Engine::World world;
    std::vector<double> samples;
    std::vector<Engine::GameObject*> made;
    made.reserve(1000);
    for (int round = 0; round < 60; ++round)
    {
        const auto start = Clock::now();
        for (int i = 0; i < 1000; ++i)
        {
            Engine::GameObject& object = world.CreateObject("churn");
            object.AddComponent<Counter>();
            object.AddComponent<Passive>();
            object.AddComponent<Passive>();
            made.push_back(&object);
        }
        for (Engine::GameObject* object : made)
            world.Destroy(*object);
        // Stays ahead of the clock read so that destruction put off until the flush is charged to
        // the round that caused it. The pointers in `made` are not used after this.
        world.FlushDestroyed();
        samples.push_back(MsSince(start));
        // Clearing keeps the reserved capacity, so later rounds refill the vector without
        // reallocating.
        made.clear();
    }
    return Bench::Median(samples);
}

// Start to exit of `vaultline --headless --frames 1`, the whole process as a
// user would time it.
double FirstFrame()
{
    std::vector<double> samples;
    for (int run = 0; run < 10; ++run)
    {
        const auto start = Clock::now();
        const pid_t child = fork();
        if (child == 0)
        {
            const int devnull = ::open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            // A successful exec does not return, so the _exit below is reached only when it fails.
            // _exit also leaves stdio buffers copied from the parent unflushed, which would
            // otherwise print twice.
            execl("/proc/self/exe", "vaultline", "--headless", "--frames", "1", "--quiet", nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // One failed run discards the samples so far; the -1.0 ends up as the printed figure and
        // makes the bench return 1.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return -1.0;
        samples.push_back(MsSince(start));
    }
    return Bench::Median(samples);
}

} // namespace

VL_BENCH(core, "scene-object runtime: dispatch, create/destroy, start-up")
{
    out.Add("dispatch_10k_ms", DispatchTenThousand());
    out.Add("create_destroy_1k_ms", CreateDestroyThousand());
    const double firstFrame = FirstFrame();
    out.Add("first_frame_ms", firstFrame);
    return firstFrame < 0 ? 1 : 0;
}
