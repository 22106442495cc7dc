#pragma once

#include "engine/container/Container.h"
#include "engine/scene/World.h"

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
