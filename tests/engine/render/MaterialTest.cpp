#include "engine/render/Material.h"
#include "support/FailureRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// A name holds one kind of value: a float written over a colour (a typo in
// a property name, or two effects sharing one) must not turn the colour into
// grey in one build and abort in another.
TEST(MaterialTest, APropertyKeepsItsTypeInEveryBuild)
{
    using Write = std::function<void(Engine::Material&)>;
    struct Case
    {
        const char* name;
        Write first;
        Write second;
    };
    const Write color = [](Engine::Material& m) { m.SetColor("_Tint", Engine::Color{1, 0, 0, 1}); };
    const Write number = [](Engine::Material& m) { m.SetFloat("_Tint", 0.25f); };
    const Write texture = [](Engine::Material& m)
    { m.SetTexture(Engine::Material::PropertyToId("_Tint"), nullptr); };
    const Case cases[] = {
        {"colour then float", color, number},    {"colour then texture", color, texture},
        {"float then colour", number, color},    {"float then texture", number, texture},
        {"texture then colour", texture, color}, {"texture then float", texture, number},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine::Material material("Crate");
        c.first(material);
        const Engine::Color colorBefore = material.GetColor("_Tint");
        const float floatBefore = material.GetFloat("_Tint");
        const std::uint64_t version = material.Version();

        TestSupport::FailureRecorder failures;
        c.second(material);
        EXPECT_TRUE(failures.Saw("_Tint")) << "the refusal names the property";
        EXPECT_EQ(material.Version(), version) << "nothing changed, nothing to upload";
        EXPECT_EQ(material.GetColor("_Tint"), colorBefore);
        EXPECT_FLOAT_EQ(material.GetFloat("_Tint"), floatBefore);

        // The same type again is an ordinary write.
        failures.messages.clear();
        c.first(material);
        EXPECT_TRUE(failures.messages.empty());
    }
}

} // namespace
