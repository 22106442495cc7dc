/*
 * Checks that a component's fields survive being written to JSON and read back, and that bad input
 * is reported with the exact place and reason. Both directions go through the component's own
 * Reflect, which is handed a writer or a reader. References cannot be stored as pointers, so the
 * writer turns them into names through one callback and the reader turns names back into objects
 * through another. The remaining tests feed the reader small JSON snippets with no such callback.
 */
#include "SceneTestComponents.h"
#include "engine/math/Math.h"
#include "engine/scene/LayerTable.h"
#include "engine/scenes/backend/JsonFieldReader.h"
#include "engine/scenes/backend/JsonFieldWriter.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{

using SceneTest::Everything;

TEST(FieldRoundTripTest, EveryFieldKindSurvivesWriteThenRead)
{
    Engine::World world;
    Engine::GameObject& object = world.CreateObject("source");
    Engine::GameObject& other = world.CreateObject("other");
    auto* source = object.AddComponent<Everything>();
    auto* peer = other.AddComponent<Everything>();
    source->flag = true;
    source->count = -42;
    source->ratio = 0.25f;
    // Text outside ASCII has to come back unchanged.
    source->label = "跑酷";
    source->size = {1, 2};
    source->offset = {3, 4, 5};
    source->tint = {0.1f, 0.2f, 0.3f, 0.4f};
    source->turn = Engine::Math::FromEuler({10, 20, 30});
    source->mood = SceneTest::EMood::Sleepy;
    source->weights = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    source->stops = {{0.5f, {1, 0, 0}}, {1.5f, {0, 1, 0}}};
    source->home = {2.0f, {0, 0, 9}};
    source->target = other.GetRef();
    source->peer = peer;
    // The second entry points back at the object that owns the field, so a reference to oneself is
    // covered too.
    source->group = {other.GetRef(), object.GetRef()};
    source->mask = Engine::LayerMask{(1u << 0) | (1u << 4)};

    // Gives the writer a name for each reference. A component gets the name of the object it sits
    // on, so target and peer are both written as "other"; an unknown id gives an empty string.
    auto name = [&](const Engine::RefBase& ref) -> std::string
    {
        if (ref.Id() == other.Id() || ref.Id() == peer->Id())
            return "other";
        return ref.Id() == object.Id() ? "source" : "";
    };
    Engine::JsonFieldWriter writer(name);
    source->Reflect(writer);
    const nlohmann::json json = writer.Take();

    Engine::GameObject& copyObject = world.CreateObject("copy");
    auto* copy = copyObject.AddComponent<Everything>();
    Engine::LoadErrors errors;
    Engine::JsonFieldReader reader(
        json, "$", "memory", errors, nullptr,
        [&](const std::string& ref, const Engine::RefTarget& target, std::string&) -> Engine::Object*
        {
            // Only two names are ever written here, so whatever is not "other" means the source
            // object.
            Engine::GameObject* named = ref == "other" ? &other : &object;
            // The field says which type it takes. The named object is tried first and its
            // components next, so the one name "other" yields the object for target and the
            // Everything component for peer.
            if (target.accepts(named))
                return named;
            for (const auto& component : named->Components())
                if (target.accepts(component.get()))
                    return component.get();
            return nullptr;
        });
    copy->Reflect(reader);
    // Has to follow Reflect: a key can be called unknown only after the component has asked for
    // all of its fields.
    reader.Finish();
    ASSERT_TRUE(errors.empty()) << errors.front().Text();

    EXPECT_EQ(copy->flag, true);
    EXPECT_EQ(copy->count, -42);
    EXPECT_FLOAT_EQ(copy->ratio, 0.25f);
    EXPECT_EQ(copy->label, "跑酷");
    EXPECT_EQ(copy->size, glm::vec2(1, 2));
    EXPECT_EQ(copy->offset, glm::vec3(3, 4, 5));
    EXPECT_EQ(copy->tint, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    // Compared up to sign, since q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(copy->turn, source->turn)), 1.0f, 1e-5f);
    EXPECT_EQ(copy->mood, SceneTest::EMood::Sleepy);
    EXPECT_EQ(copy->weights, source->weights) << "lists longer than a handful keep every element";
    ASSERT_EQ(copy->stops.size(), 2u);
    EXPECT_FLOAT_EQ(copy->stops[1].time, 1.5f);
    EXPECT_EQ(copy->stops[1].offset, glm::vec3(0, 1, 0));
    EXPECT_EQ(copy->home.offset, glm::vec3(0, 0, 9));
    EXPECT_EQ(copy->target.Get(), &other);
    EXPECT_EQ(copy->peer.Get(), peer) << "a component reference finds the component on the named object";
    ASSERT_EQ(copy->group.size(), 2u);
    EXPECT_EQ(copy->group[1].Get(), &object);
    EXPECT_EQ(copy->mask, source->mask) << "masks are written as layer names";
}

// One faulty snippet with the full path and full message expected for it; both are compared whole,
// not as fragments.
struct BadField
{
    const char* json;
    const char* path;
    const char* message;
};

class BadFieldTest : public ::testing::TestWithParam<BadField>
{
};

TEST_P(BadFieldTest, IsReportedWithItsPath)
{
    const BadField c = GetParam();
    Engine::World world;
    auto* component = world.CreateObject("o").AddComponent<Everything>();
    Engine::LoadErrors errors;
    const nlohmann::json fields = nlohmann::json::parse(c.json);
    // "$.fields" is the prefix of each reported path. With no resolver given, a reference has
    // nothing to resolve it, which is how the "x" case becomes a dangling reference.
    Engine::JsonFieldReader reader(fields, "$.fields", "file.json", errors, nullptr, nullptr);
    component->Reflect(reader);
    reader.Finish();
    // Exactly one error per snippet. The tint case has too few numbers as well as a string among
    // them, yet only the string is reported.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].path, c.path);
    EXPECT_EQ(errors[0].message, c.message);
}

TEST(FieldRoundTripTest, AMaskFieldMayNameAProjectMask)
{
    Engine::LayerTable& project = Engine::LayerTable::Project();
    // The table returned by Project() is shared, so a copy is kept and put back at the end for the
    // tests that run later.
    const Engine::LayerTable saved = project;
    std::string error;
    ASSERT_TRUE(project.LoadFromJson(R"({"layers": {"0": "Default", "8": "Ground", "17": "Human Player"},
                                         "masks": {"Shoot": ["Human Player", "Ground", "Default"]}})",
                                     error))
        << error;
    Engine::World world;
    auto* component = world.CreateObject("o").AddComponent<Everything>();
    // "Shoot" combines layers 17, 8 and 0: 131072 + 256 + 1 = 131329. The unknown name "Sight"
    // leaves the mask empty and gives an error.
    for (const auto& [json, bits, message] :
         {std::tuple{R"({"mask": "Shoot"})", (1u << 17) | (1u << 8) | 1u, ""},
          std::tuple{R"({"mask": "Sight"})", 0u, "query mask \"Sight\" is not in the project's layer table"}})
    {
        // Cleared each round, so the bits read for "Shoot" cannot still be there when "Sight" is
        // checked.
        component->mask = {};
        Engine::LoadErrors errors;
        const nlohmann::json fields = nlohmann::json::parse(json);
        Engine::JsonFieldReader reader(fields, "$.fields", "file.json", errors, nullptr, nullptr);
        component->Reflect(reader);
        reader.Finish();
        EXPECT_EQ(component->mask.bits, bits) << json;
        // An empty message marks a row that must load without errors.
        if (*message)
        {
            ASSERT_EQ(errors.size(), 1u) << json;
            EXPECT_EQ(errors[0].message, message);
        }
        else
            EXPECT_TRUE(errors.empty()) << json;
    }
    project = saved;
}

// 4294967296 is 2 to the power of 32, one more than 32 bits can hold, and it gets the same message
// as the fraction 1.5. Paths reach into lists and nested values, as in "$.fields.stops[0].colour".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFieldTest,
    ::testing::Values(
        BadField{R"({"count": 1.5})", "$.fields.count",
                 "expected a whole number that fits 32 bits, got a number"},
        BadField{R"({"count": 4294967296})", "$.fields.count",
                 "expected a whole number that fits 32 bits, got a number"},
        BadField{R"({"flag": 1})", "$.fields.flag", "expected a boolean, got a number"},
        BadField{R"({"offset": [1, 2]})", "$.fields.offset", "expected an array of 3 numbers"},
        BadField{R"({"tint": [1, "x", 0]})", "$.fields.tint[1]", "expected a number, got a string"},
        BadField{R"({"mood": "Happy"})", "$.fields.mood", "expected one of Calm, Angry, Sleepy"},
        BadField{R"({"stops": [{"time": 1, "colour": 2}]})", "$.fields.stops[0].colour",
                 "unknown field \"colour\""},
        BadField{R"({"weights": {"a": 1}})", "$.fields.weights", "expected an array, got an object"},
        BadField{R"({"target": {"ref": "x"}})", "$.fields.target.ref", "dangling reference"},
        BadField{R"({"target": 3})", "$.fields.target",
                 "expected null, {\"ref\": id} or {\"asset\": path}, got a number"},
        BadField{R"({"speedy": true})", "$.fields.speedy", "unknown field \"speedy\""}));

} // namespace
