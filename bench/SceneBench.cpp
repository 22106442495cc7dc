// Figures of the content path: a level-sized scene parsed, built, wired,
// injected and woken; the same with the parsed file cached; a level of
// meshes, materials and particle systems with its assets; a template copy.

#include "bench/BenchRegistry.h"
#include "engine/container/Container.h"
#include "engine/container/ObjectInstaller.h"
#include "engine/scene/World.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/Resources.h"
#include "engine/scenes/SceneManager.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

// The names passed to Field must match the keys in the "fields" objects that LevelScene and
// FortyTemplate write. Between them the members cover a number, a vector and a reference to
// another object.
class BenchSpinner final : public Engine::Component
{
    VL_COMPONENT(BenchSpinner)
public:
    float speed = 0.0f;
    glm::vec3 axis{0, 1, 0};
    // Written as {"ref": id} in the scene text: a child in LevelScene points at its group's
    // parent, a branch in FortyTemplate at the root.
    Engine::Ref<Engine::GameObject> target;
    void Reflect(Engine::FieldVisitor& v) override
    {
        Engine::Field(v, "speed", speed);
        Engine::Field(v, "axis", axis);
        Engine::Field(v, "target", target);
    }
};

class BenchTag final : public Engine::Component
{
    VL_COMPONENT(BenchTag)
public:
    std::string label;
    std::int32_t weight = 0;
    // Left out of Reflect, so the scene text has no key for it. It is requested from the container
    // in Inject, as an optional dependency.
    std::shared_ptr<Engine::Resources> resources;
    void Reflect(Engine::FieldVisitor& v) override
    {
        Engine::Field(v, "label", label);
        Engine::Field(v, "weight", weight);
    }
    void Inject(Engine::Injection& in) override { in.Optional(resources); }
};

// What a character's installer does: a plain service and an eager
// component of its own.
struct BenchBrain
{
    VL_TYPE_NAME(BenchBrain);
    int beats = 0;
};
class BenchHeart final : public Engine::Component
{
    VL_COMPONENT(BenchHeart)
public:
    std::shared_ptr<BenchBrain> brain;
    void Inject(Engine::Injection& in) override { in.Get(brain); }
};
class BenchInstaller final : public Engine::ObjectInstaller
{
    VL_COMPONENT(BenchInstaller)
public:
    void InstallBindings(Engine::Container& container) override
    {
        container.Bind<BenchBrain>().AsSingle();
        // No scene text mentions BenchHeart and nothing here asks for it, so NonLazy is what gets
        // it made. Its Inject then asks for the BenchBrain bound just above, so a character's load
        // pays for both.
        container.Bind<BenchHeart>().FromNewComponentOnNewObject().AsSingle().NonLazy();
    }
};

// The scene and template texts name these four classes in their "type" entries, so renaming a
// class means changing those strings too.
VL_REGISTER_COMPONENT(BenchSpinner);
VL_REGISTER_COMPONENT(BenchTag);
VL_REGISTER_COMPONENT(BenchHeart);
VL_REGISTER_COMPONENT(BenchInstaller);

// 500 objects with 3 components each: 50 groups of a parent and 9 children;
// the first `contexts` groups are characters with a context of their own.
std::string LevelScene(int contexts = 0)
{
    // 50 groups of 1 + 9 objects with 3 components each come to 1500 components. With contexts =
    // 20 the text lists 40 more, two for each of the first 20 parents.
    std::string text = R"({"kind": "scene", "objects": [)";
    for (int group = 0; group < 50; ++group)
    {
        // The comma goes in front of each entry but the first, since JSON allows none after the
        // last.
        text += group ? "," : "";
        text += R"({"id": "g)" + std::to_string(group) + R"(", "name": "Group", "position": [)" +
                std::to_string(group) + R"(, 0, 0], "components": [
            {"type": "BenchSpinner", "fields": {"speed": 1.5, "axis": [0, 1, 0]}},
            {"type": "BenchTag", "fields": {"label": "group", "weight": 3}},
            {"type": "BenchTag", "fields": {"label": "second"}})";
        // The component array is still open at this point, so the extra two entries can be
        // appended before the "]" below closes it.
        if (group < contexts)
            text += R"(, {"type": "GameObjectContext"}, {"type": "BenchInstaller"})";
        text += R"(], "children": [)";
        for (int child = 0; child < 9; ++child)
        {
            text += child ? "," : "";
            // The target names the id of the child's own group: children of group 3 refer to "g3".
            // The last BenchTag has no fields and keeps its defaults, an empty label and weight 0.
            text += R"({"name": "Child", "position": [0, )" + std::to_string(child) + R"(, 0], "components": [
                {"type": "BenchSpinner", "fields": {"speed": 2, "target": {"ref": "g)" +
                    std::to_string(group) + R"("}}},
                {"type": "BenchTag", "fields": {"label": "child", "weight": 1}},
                {"type": "BenchTag"}]})";
        }
        text += "]}";
    }
    return text + "]}";
}

// 500 objects that draw: 50 groups of a parent and 9 children, each with a
// mesh and a material out of five files of each, a particle system on every
// parent, and the first 20 groups characters with a context of their own.
std::string RenderedScene()
{
    std::string text = R"({"kind": "scene", "objects": [)";
    for (int group = 0; group < 50; ++group)
    {
        // Picks one of the files M0 to M4, so group 7 uses M2. The divisor must stay equal to the
        // number of files WriteRenderAssets writes.
        const std::string g = std::to_string(group % 5);
        text += group ? "," : "";
        text += R"({"name": "Group", "position": [)" + std::to_string(group) + R"(, 0, 0], "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Meshes/M)" +
                g + R"("}},
            {"type": "MeshRenderer", "fields": {"materials": ["Materials/M)" +
                g + R"("]}},
            {"type": "ParticleSystem", "fields": {"material": "Materials/Sparks", "rateOverTime": 20,
              "startLifetime": {"min": 0.5, "max": 1}, "bursts": [{"time": 0, "count": 10}],
              "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 0.5, 0, 0]}]}})";
        if (group < 20)
            text += R"(, {"type": "GameObjectContext"}, {"type": "BenchInstaller"})";
        text += R"(], "children": [)";
        for (int child = 0; child < 9; ++child)
        {
            // Adding the child's number makes the files vary inside a group: in group 3 the
            // children use M3, M4, M0, M1 and so on, and nine children reach all five.
            const std::string c = std::to_string((group + child) % 5);
            text += child ? "," : "";
            text += R"({"name": "Child", "position": [0, )" + std::to_string(child) + R"(, 0], "components": [
                {"type": "MeshFilter", "fields": {"mesh": "Meshes/M)" +
                    c + R"("}},
                {"type": "MeshRenderer", "fields": {"materials": ["Materials/M)" +
                    c + R"("], "castShadows": false}}]})";
        }
        text += "]}";
    }
    return text + "]}";
}

void WriteRenderAssets(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    // An ofstream creates a file but not its folder, so both folders have to exist before the
    // loop.
    fs::create_directories(root / "Meshes");
    fs::create_directories(root / "Materials");
    const char* const shapes[] = {"Box", "RoundedBox", "Sphere", "Cylinder", "Capsule"};
    for (int i = 0; i < 5; ++i)
    {
        std::ofstream(root / "Meshes" / ("M" + std::to_string(i) + ".json"))
            << R"({"kind": "mesh", "shape": ")" << shapes[i] << R"(", "size": [1, 1, 1]})";
        // The digit after "0." is i + 2, so the red part runs from 0.2 in M0 to 0.6 in M4 and no
        // two of these materials are alike.
        std::ofstream(root / "Materials" / ("M" + std::to_string(i) + ".json"))
            << R"({"kind": "material", "shader": "Lit", "properties": {"_Color": [0.)" << i + 2
            << R"(, 0.5, 0.5], "_EmissionColor": [0, 0, 0]}})";
    }
    // The particle system on each parent in RenderedScene names this material.
    std::ofstream(root / "Materials" / "Sparks.json")
        << R"({"kind": "material", "shader": "Particle", "blend": "Additive", "cull": "Off"})";
}

// 40 objects: a root, 3 branches of 13.
std::string FortyTemplate()
{
    std::string text = R"({"kind": "template", "root": {"id": "root", "name": "Prop", "children": [)";
    for (int branch = 0; branch < 3; ++branch)
    {
        text += branch ? "," : "";
        text +=
            R"({"name": "Branch", "components": [{"type": "BenchSpinner", "fields": {"target": {"ref": "root"}}}], "children": [)";
        // 12 leaves and their branch make 13 objects; three branches and the root give 1 + 3 x 13
        // = 40.
        for (int leaf = 0; leaf < 12; ++leaf)
            text +=
                std::string(leaf ? "," : "") + R"({"name": "Leaf", "components": [{"type": "BenchTag"}]})";
        text += "]}";
    }
    return text + "]}}";
}

// Returns the milliseconds from the load request to its completion, or -1 when the load failed.
// Callers keep the -1 among their samples and look for it at the end.
double LoadOnce(Engine::World& world, Engine::Resources& resources, Engine::SceneManager& scenes,
                Engine::Container& project, const char* scene = "Scenes/Level")
{
    // A new SceneManager is made for each run, so the root context is set on each call, before the
    // load begins.
    scenes.SetRootContext(&project);
    const auto start = Clock::now();
    auto load = scenes.LoadScene(scene, Engine::ELoadMode::Additive);
    // Advance is what carries the load forward here. The loop has no limit on turns, so it relies
    // on a failed load reporting done as well.
    while (!load->IsDone())
        scenes.Advance();
    // The time is taken before the failure check and the unloading, which keeps both out of the
    // figure.
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (load->Failed())
        return -1.0;
    // The same world serves the next load, so this scene is unloaded, its pending destroys are
    // carried out and the scene manager gets one more turn before returning.
    scenes.UnloadScene(load->Scene());
    world.FlushDestroyed();
    scenes.Advance();
    (void)resources;
    return ms;
}

} // namespace

VL_BENCH(scene,
         "content path: level-sized scene load, cached load, a drawn level's load, template instantiate")
{
    namespace fs = std::filesystem;
    // The process id keeps the folders of two benches running at once apart.
    const fs::path root = fs::temp_directory_path() / ("vaultline-scene-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "Scenes");
    fs::create_directories(root / "Templates");
    // Each stream here is a temporary, closed at the end of its statement, so the files are
    // written out before the first load reads them.
    std::ofstream(root / "Scenes" / "Level.json") << LevelScene();
    std::ofstream(root / "Scenes" / "Characters.json") << LevelScene(20);
    std::ofstream(root / "Templates" / "Forty.json") << FortyTemplate();
    std::ofstream(root / "Scenes" / "Rendered.json") << RenderedScene();
    WriteRenderAssets(root);

    // The world and the project container last through all the runs, while Resources and
    // SceneManager are made anew inside the loops.
    Engine::World world;
    Engine::Container project(world, "Project");
    std::vector<double> cold, cached, rendered, instantiate, contexts;
    for (int run = 0; run < 15; ++run)
    {
        Engine::Resources resources(world, root.string());
        Engine::SceneManager scenes(world, resources);
        // Resources is a local variable, so the shared pointer gets a deleter that does nothing;
        // the default one would delete an object on the stack. The run number gives each binding a
        // different string, "run0" to "run14".
        project.BindInstance(std::shared_ptr<Engine::Resources>(&resources, [](Engine::Resources*) {}),
                             "run" + std::to_string(run));
        // The order matters: the first load meets a Resources that has read nothing, the second
        // finds the same file already parsed. Characters is another file, so its sample includes
        // parsing and compares with the cold figure, not the cached one.
        cold.push_back(LoadOnce(world, resources, scenes, project));
        cached.push_back(LoadOnce(world, resources, scenes, project));
        contexts.push_back(LoadOnce(world, resources, scenes, project, "Scenes/Characters"));
    }
    // Meshes and materials load with the scene: a fresh Resources each run.
    for (int run = 0; run < 15; ++run)
    {
        Engine::Resources resources(world, root.string());
        Engine::SceneManager scenes(world, resources);
        rendered.push_back(LoadOnce(world, resources, scenes, project, "Scenes/Rendered"));
    }
    {
        Engine::Resources resources(world, root.string());
        Engine::LoadErrors errors;
        // The template is loaded ahead of the timed loop, so its parsing is not part of the copy's
        // figure. If it fails to load, the loop body never runs and the sample list stays empty.
        Engine::Ref<Engine::GameObject> forty = resources.Template("Templates/Forty", errors);
        for (int run = 0; run < 200 && forty; ++run)
        {
            const auto start = Clock::now();
            Engine::GameObject* copy = world.Instantiate(*forty);
            instantiate.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            // Destroying the copy comes after its sample is taken, and flushing each turn keeps
            // the 200 copies from piling up in the world.
            world.Destroy(*copy);
            world.FlushDestroyed();
        }
    }
    // Nothing below reads the files again; the figures come from the samples in memory.
    fs::remove_all(root);
    out.Add("load_500_ms", Bench::Median(cold));
    out.Add("load_500_cached_ms", Bench::Median(cached));
    out.Add("load_500_rendered_ms", Bench::Median(rendered));
    out.Add("instantiate_40_ms", Bench::Median(instantiate));
    // The same scene with 20 of its groups carrying a context of their own.
    out.Add("load_20_contexts_ms", Bench::Median(contexts));
    // The figures have been added by now, so a failed load shows up through the return value: a -1
    // in one of the lists checked here makes the bench return 1.
    for (double sample : contexts)
        if (sample < 0)
            return 1;
    for (double sample : cold)
        if (sample < 0)
            return 1;
    for (double sample : rendered)
        if (sample < 0)
            return 1;
    // An empty list means the template never loaded, which counts as a failure too.
    return instantiate.empty() ? 1 : 0;
}
