// Instantiate copies components with their copy constructors. A component
// whose copy forgot a field would silently lose authored state, so every
// registered component (engine, library and game: this executable links them
// all) is authored with a value in every field it reflects, copied, and
// compared field by field.
#include "engine/content/ComponentRegistry.h"
#include "engine/rig/Ragdoll.h"
#include "engine/rig/RagdollLimb.h"
#include "engine/scene/World.h"
#include "game/Levels/UpgradeController.h"
#include "game/Persistence/DataModel.h"
#include "library/Miscellaneous/Controller/AnimationCurvePlayer.h"
#include "library/Miscellaneous/Controller/SilentFeedbackController.h"
#include "library/Miscellaneous/Controller/Timer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Engine::FieldVisitor;

// The objects a perturbed reference may point at: one of every registered
// component, on objects outside the copied template, so instantiation keeps
// such references as they are.
class Zoo
{
public:
    explicit Zoo(Engine::World& world)
    {
        // A bare object comes first, for references that accept an object rather than a component.
        mObjects.push_back(&world.CreateObject("zoo"));
        for (const Engine::ComponentRegistry::Entry* entry : Engine::ComponentRegistry::Global().All())
        {
            Engine::GameObject& holder = world.CreateObject(entry->name);
            // Switched off before the component is added, so that nothing in the zoo wakes up.
            holder.SetActive(false);
            if (Engine::Component* component = Engine::ComponentRegistry::Global().AddTo(holder, *entry))
                mObjects.push_back(component);
        }
    }

    // Returns the first match in creation order, so the same kind of reference gets the same
    // target each time, or null when nothing fits.
    Engine::Object* Accepted(const Engine::RefTarget& target) const
    {
        for (Engine::Object* candidate : mObjects)
            if (target.accepts(candidate))
                return candidate;
        return nullptr;
    }

private:
    // Not owned: the objects belong to the world, which has to outlive the zoo.
    std::vector<Engine::Object*> mObjects;
};

// Gives every field a value its default does not have.
class Perturb final : public FieldVisitor
{
public:
    explicit Perturb(const Zoo& zoo) : mZoo(zoo) {}

    void Visit(const char*, bool& value) override { value = !value; }
    void Visit(const char*, std::int32_t& value) override { value += 7; }
    // Distinct steps, so that fields a component keeps ordered (curve keys)
    // stay distinct.
    void Visit(const char*, float& value) override { value += 1.25f + 0.5f * static_cast<float>(mSteps++); }
    void Visit(const char*, std::string& value) override { value += "~authored"; }
    void Visit(const char*, glm::vec2& value) override { value += glm::vec2(0.5f, -0.25f); }
    void Visit(const char*, glm::vec3& value) override { value += glm::vec3(0.5f, -0.25f, 2.0f); }
    void Visit(const char*, glm::vec4& value) override { value += glm::vec4(0.125f, -0.25f, 0.5f, 0.75f); }
    void Visit(const char*, glm::quat& value) override
    {
        // Turns the rotation a little further and normalises it. Adding to the components, as for
        // vectors, would not leave a unit quaternion.
        value = glm::normalize(value * glm::quat(glm::vec3(0.3f, 0.2f, 0.1f)));
    }
    // Flips bits 0 and 2, so the mask changes whatever it held: 0 becomes 5, 5 becomes 0 and 1
    // becomes 4.
    void Visit(const char*, Engine::LayerMask& value) override { value.bits ^= 0x5u; }
    void VisitRef(const char*, Engine::RefBase& ref, const Engine::RefTarget& target) override
    {
        // Stays unset when the zoo has nothing suitable; the test makes an exception for such
        // references.
        if (Engine::Object* object = mZoo.Accepted(target))
            ref = Engine::RefBase(object->Id());
    }
    void VisitAsset(const char*, Engine::AssetRefBase& asset) override
    {
        // Only the path is changed and no loaded asset is attached. The path is also what Snapshot
        // records, so the asset need not exist.
        asset.Assign(asset.Path() + "~authored", nullptr);
    }
    void VisitEnum(const char*, std::int32_t& value, Engine::EnumNames names) override
    {
        // Steps to the next value and wraps around: with three names, 2 becomes (2 + 1) % 3 = 0.
        // With a single name there is no other value to give.
        if (names.count > 1)
            value = static_cast<std::int32_t>((value + 1) % static_cast<std::int32_t>(names.count));
    }
    void VisitList(const char* name, Engine::ListAccess& list) override
    {
        // Grows the list first, so that a list that is empty by default also gets an element to
        // lose. The base visitor then goes on to the elements.
        list.Resize(list.Size() + 1);
        FieldVisitor::VisitList(name, list);
    }

private:
    const Zoo& mZoo;
    // Counts the floats visited so far. The first gets 1.25 added, the second 1.75, the third
    // 2.25, so two curve keys that both start at 0 end up apart and in order.
    int mSteps = 0;
};

// Every reflected field as text, by its path.
class Snapshot final : public FieldVisitor
{
public:
    std::map<std::string, std::string> fields;

    void Visit(const char* name, bool& value) override { Put(name, value ? "true" : "false"); }
    void Visit(const char* name, std::int32_t& value) override { Put(name, std::to_string(value)); }
    // The default format writes the shortest text that reads back as the same float, so different
    // values do not look equal.
    void Visit(const char* name, float& value) override { Put(name, fmt::format("{}", value)); }
    void Visit(const char* name, std::string& value) override { Put(name, "'" + value + "'"); }
    void Visit(const char* name, glm::vec2& v) override { Put(name, fmt::format("{} {}", v.x, v.y)); }
    void Visit(const char* name, glm::vec3& v) override { Put(name, fmt::format("{} {} {}", v.x, v.y, v.z)); }
    void Visit(const char* name, glm::vec4& v) override
    {
        Put(name, fmt::format("{} {} {} {}", v.x, v.y, v.z, v.w));
    }
    void Visit(const char* name, glm::quat& q) override
    {
        Put(name, fmt::format("{} {} {} {}", q.w, q.x, q.y, q.z));
    }
    void Visit(const char* name, Engine::LayerMask& value) override { Put(name, std::to_string(value.bits)); }
    void VisitRef(const char* name, Engine::RefBase& ref, const Engine::RefTarget&) override
    {
        // Records the id rather than anything about the target, so a copy that points at another
        // object of the same type shows up as a difference.
        Put(name, fmt::format("object {}.{}", ref.Id().index, ref.Id().generation));
    }
    void VisitAsset(const char* name, Engine::AssetRefBase& asset) override { Put(name, "@" + asset.Path()); }
    void VisitEnum(const char* name, std::int32_t& value, Engine::EnumNames) override
    {
        Put(name, "enum " + std::to_string(value));
    }
    void VisitList(const char* name, Engine::ListAccess& list) override
    {
        // The size is stored under the list's own name, so a lost element is noticed directly. The
        // name then becomes a prefix for the elements and is taken off again afterwards.
        Put(name, fmt::format("{} elements", list.Size()));
        mPath.push_back(name);
        FieldVisitor::VisitList(name, list);
        mPath.pop_back();
    }
    bool BeginRecord(const char* name) override
    {
        // Stays on the path until EndRecord removes it, so the two calls must come in pairs.
        // Returning true asks for the record's fields to be visited.
        mPath.push_back(name);
        return true;
    }
    void EndRecord() override { mPath.pop_back(); }

private:
    // Joins the open lists and records with dots: with a and b open, field c is stored as a.b.c.
    // Paths must be distinct, because a second field under the same path replaces the first.
    void Put(const char* name, std::string value)
    {
        std::string path;
        for (const std::string& part : mPath)
            path += part + ".";
        fields[path + name] = std::move(value);
    }

    std::vector<std::string> mPath;
};

// Takes a mutable component because Reflect hands out writable references, the same ones Perturb
// changes. Snapshot only reads them.
std::map<std::string, std::string> FieldsOf(Engine::Component& component)
{
    Snapshot snapshot;
    component.Reflect(snapshot);
    return snapshot.fields;
}

// How to make one component type: through the registry, or directly for the
// types that code adds but content cannot name.
struct Kind
{
    std::string name;
    // Adds the component to an object in a world and may return null, which the test checks.
    std::function<Engine::Component*(Engine::GameObject&)> add;
    // Makes a loose instance without an object, used only to read the default values.
    std::function<std::unique_ptr<Engine::Component>()> create;
};

// Builds a Kind for a type known at compile time. It needs a default constructor, which create
// calls directly.
template <class T>
Kind Unregistered(std::string name)
{
    return {std::move(name),
            [](Engine::GameObject& object) -> Engine::Component* { return object.AddComponent<T>(); },
            [] { return std::unique_ptr<Engine::Component>(new T()); }};
}

std::vector<Kind> Kinds()
{
    namespace Controller = LibraryOrlix::Miscellaneous::Controller;
    // The names end up in the test names, so none may repeat a registered component's name.
    std::vector<Kind> kinds = {
        Unregistered<Engine::Ragdoll>("Ragdoll"),
        Unregistered<Engine::RagdollLimb>("RagdollLimb"),
        Unregistered<Controller::AnimationCurvePlayer>("AnimationCurvePlayer"),
        Unregistered<Controller::SilentFeedbackController>("SilentFeedbackController"),
        Unregistered<Controller::Timer>("Timer"),
        Unregistered<DefaultNamespace::DataModel>("DataModel"),
        Unregistered<DefaultNamespace::Game::Scripts::UpgradeController>("UpgradeController"),
    };
    // The lambdas keep the entry pointer and run much later, when the tests do, so the registry's
    // entries must stay where they are until then.
    for (const Engine::ComponentRegistry::Entry* entry : Engine::ComponentRegistry::Global().All())
        kinds.push_back({entry->name,
                         [entry](Engine::GameObject& object)
                         { return Engine::ComponentRegistry::Global().AddTo(object, *entry); },
                         entry->create});
    return kinds;
}

class ComponentCopyTest : public testing::TestWithParam<Kind>
{
};

TEST_P(ComponentCopyTest, InstantiateKeepsEveryAuthoredField)
{
    const Kind& kind = GetParam();
    Engine::World world;
    const Zoo zoo(world);
    // Inactive, so nothing wakes: the fields hold exactly what was authored.
    Engine::GameObject& original = world.CreateObject("template");
    original.SetActive(false);
    Engine::Component* authored = kind.add(original);
    ASSERT_NE(authored, nullptr);
    Perturb perturb(zoo);
    authored->Reflect(perturb);
    // Taken after the changes and before the copy: this is what the copy has to match.
    const std::map<std::string, std::string> expected = FieldsOf(*authored);

    // Every field must now differ from a fresh instance, or a lost field
    // would go unnoticed.
    std::unique_ptr<Engine::Component> fresh = kind.create();
    const std::map<std::string, std::string> defaults = FieldsOf(*fresh);
    for (const auto& [path, value] : expected)
    {
        // A path the fresh instance does not have belongs to something Perturb added, such as a
        // new list element, so there is no default to compare it with.
        auto before = defaults.find(path);
        // The text object 0.0 marks a reference for which the zoo had no target, so its equal
        // default is accepted. ADD_FAILURE does not stop the test, so one run names each field
        // that kept its default.
        if (before != defaults.end() && before->second == value &&
            value.find("object 0.0") == std::string::npos)
            ADD_FAILURE() << path << " could not be given a value of its own";
    }

    Engine::GameObject* copy = world.Instantiate(original);
    ASSERT_NE(copy, nullptr);
    const auto& components = copy->Components();
    const auto& originals = original.Components();
    // Must stop the test on a mismatch, because the loop below uses the same index for both lists.
    ASSERT_EQ(components.size(), originals.size());
    for (std::size_t i = 0; i < originals.size(); ++i)
    {
        // The object may carry other components that were never perturbed. The authored one is
        // found by its address, and its position gives the counterpart in the copy.
        if (originals[i].get() != authored)
            continue;
        EXPECT_EQ(FieldsOf(*components[i]), expected);
    }
}

// Kinds runs when the tests are registered, before the first one starts, so a component has to be
// in the registry by then to get a test.
INSTANTIATE_TEST_SUITE_P(Components, ComponentCopyTest, testing::ValuesIn(Kinds()),
                         [](const testing::TestParamInfo<Kind>& info) { return info.param.name; });

} // namespace
