#pragma once

#include "engine/container/Container.h"
#include "engine/scene/World.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Components and installers the scene tests author in their fixture files.
namespace SceneTest
{

enum class EMood
{
    Calm,
    Angry,
    Sleepy,
};

struct Stop
{
    float time = 0.0f;
    glm::vec3 offset{0.0f};
    void Reflect(Engine::FieldVisitor& v)
    {
        Engine::Field(v, "time", time);
        Engine::Field(v, "offset", offset);
    }
};

struct Tuning
{
    VL_TYPE_NAME(Tuning);
    float speed = 1.0f;
    int lives = 3;
    void Reflect(Engine::FieldVisitor& v)
    {
        Engine::Field(v, "speed", speed);
        Engine::Field(v, "lives", lives);
    }
};

// One field of every kind a component can author.
class Everything final : public Engine::Component
{
    VL_COMPONENT(Everything)
public:
    bool flag = false;
    std::int32_t count = 0;
    float ratio = 0.0f;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    EMood mood = EMood::Calm;
    std::vector<float> weights;
    std::vector<Stop> stops;
    Stop home;
    Engine::Ref<Engine::GameObject> target;
    Engine::Ref<Everything> peer;
    std::vector<Engine::Ref<Engine::GameObject>> group;
    Engine::Ref<Engine::GameObject> prefab;
    Engine::LayerMask mask;

    void Reflect(Engine::FieldVisitor& v) override
    {
        Engine::Field(v, "flag", flag);
        Engine::Field(v, "count", count);
        Engine::Field(v, "ratio", ratio);
        Engine::Field(v, "label", label);
        Engine::Field(v, "size", size);
        Engine::Field(v, "offset", offset);
        Engine::Field(v, "tint", tint);
        Engine::Field(v, "turn", turn);
        Engine::Field(v, "mood", mood);
        Engine::Field(v, "weights", weights);
        Engine::Field(v, "stops", stops);
        Engine::Field(v, "home", home);
        Engine::Field(v, "target", target);
        Engine::Field(v, "peer", peer);
        Engine::Field(v, "group", group);
        Engine::Field(v, "prefab", prefab);
        Engine::Field(v, "mask", mask);
    }
};

// A scene-placed service and a consumer of the scene's context.
class Beacon final : public Engine::Component
{
    VL_COMPONENT(Beacon)
public:
    std::string channel;
    void Reflect(Engine::FieldVisitor& v) override { Engine::Field(v, "channel", channel); }
};

class Listener final : public Engine::Component
{
    VL_COMPONENT(Listener)
public:
    Engine::Ref<Beacon> beacon;
    std::shared_ptr<Tuning> tuning;
    int levelIndex = -1;
    std::string levelName;
    bool injectedBeforeAwake = false;
    bool awake = false;
    void Inject(Engine::Injection& in) override
    {
        in.Get(beacon);
        in.Optional(tuning);
        in.Optional(levelIndex, "LevelIndex");
        in.Optional(levelName, "Name");
        injectedBeforeAwake = !awake;
    }

protected:
    void Awake() override { awake = true; }
};

// A setting asset: binds its record.
class TuningInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(TuningInstaller);
    Tuning tuning;
    void Reflect(Engine::FieldVisitor& v) override { Engine::Field(v, "tuning", tuning); }
    void InstallBindings(Engine::Container& container) override
    {
        container.BindInstance(std::make_shared<Tuning>(tuning));
    }
};

// Said on a scene's bus by objects that go (see Hook).
struct Farewell
{
    VL_TYPE_NAME(Farewell);
    std::string who;
};

// A scene context with a signal bus of its own that declares Farewell.
class BusInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(BusInstaller);
    void InstallBindings(Engine::Container& container) override
    {
        container.InstallSignalBus();
        container.Bus()->DeclareSignal<Farewell>().OptionalSubscriber();
    }
};

// Runs what a test put under its name when it wakes, is disabled or is
// destroyed: callbacks that load, unload and fire signals from inside a
// scene's lifecycle. Actions are looked up when the callback runs.
class Hook final : public Engine::Component
{
    VL_COMPONENT(Hook)
public:
    using Action = std::function<void(Hook&)>;
    struct Actions
    {
        Action awake, disable, destroy;
    };
    static std::map<std::string, Actions>& Registry()
    {
        static std::map<std::string, Actions> registry;
        return registry;
    }

    std::string name;
    std::shared_ptr<Engine::SignalBus> bus;
    Engine::Container* context = nullptr;
    void Reflect(Engine::FieldVisitor& v) override { Engine::Field(v, "name", name); }
    void Inject(Engine::Injection& in) override
    {
        in.Optional(bus);
        context = &in.GetContainer();
    }

protected:
    void Awake() override { Run(&Actions::awake); }
    void OnDisable() override { Run(&Actions::disable); }
    void OnDestroy() override { Run(&Actions::destroy); }

private:
    void Run(Action Actions::*which)
    {
        auto found = Registry().find(name);
        if (found == Registry().end() || !(found->second.*which))
            return;
        // A copy: the action may replace the registry's entries.
        const Action action = found->second.*which;
        action(*this);
    }
};

} // namespace SceneTest

template <>
struct Engine::EnumTraits<SceneTest::EMood>
{
    static EnumNames Names()
    {
        static const char* const cNames[] = {"Calm", "Angry", "Sleepy"};
        return {cNames, 3};
    }
};
