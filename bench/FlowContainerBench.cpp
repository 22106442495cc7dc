// The container figure of the flow benchmark: one resolve of a transient
// binding through a getter, the path every injection of the current level
// takes.

#include "bench/BenchRegistry.h"
#include "bench/FlowBench.h"
#include "engine/container/Container.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace
{

class Level final : public Engine::Component
{
    VL_COMPONENT(Level)
};

class Session final : public Engine::Component
{
    VL_COMPONENT(Session)
public:
    Engine::Ref<Level> current;
};

} // namespace

namespace Bench::Flow
{

double TransientGetterResolveUs()
{
    Engine::World world;
    Engine::Container main(world, "Main Scene");
    auto* session = world.CreateObject("session").AddComponent<Session>();
    session->current = world.CreateObject("level").AddComponent<Level>();
    main.BindComponent(*session);
    main.Bind<Level>().FromResolveGetter<Session>([](Session& s) { return s.current; }).AsTransient();

    constexpr int cResolves = 100000;
    std::vector<double> samples;
    for (int round = 0; round < 7; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        std::uintptr_t sink = 0;
        for (int i = 0; i < cResolves; ++i)
            sink += reinterpret_cast<std::uintptr_t>(main.Resolve<Engine::Ref<Level>>().Get());
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        samples.push_back(sink == 0 ? us : us / cResolves);
    }
    return Bench::Median(samples);
}

} // namespace Bench::Flow
