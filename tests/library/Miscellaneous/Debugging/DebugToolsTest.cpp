/*
 * Checks the tagged log helpers by capturing what they write and comparing whole lines, level by
 * level. The tag in brackets is the source's type name without its namespaces, and the source may
 * be a component or a plain struct.
 */
#include "library/Miscellaneous/Debugging/DebugTools.h"

#include "engine/scene/World.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

namespace DebugTools = LibraryOrlix::Miscellaneous::Debugging::DebugTools;

class TalkingComponent final : public Engine::Component
{
    VL_COMPONENT(TalkingComponent)
};

namespace Inner
{
// Nested in a namespace so that the tag has a qualifier to lose.
struct PlainSource
{
};
} // namespace Inner

TEST(DebugToolsTest, LinesCarryTheShortTypeNameOfTheSource)
{
    TestSupport::LogCapture log;
    Engine::World world;
    Engine::GameObject& object = world.CreateObject("Chest");
    auto* source = object.AddComponent<TalkingComponent>();
    DebugTools::Log(*source, "opened");
    DebugTools::LogWarning(*source, "opened twice", object);
    DebugTools::Log(Inner::PlainSource{}, "plain");
    EXPECT_EQ(log.Texts(Engine::Log::ELevel::Info),
              (std::vector<std::string>{"[TalkingComponent] opened", "[PlainSource] plain"}));
    EXPECT_EQ(log.Texts(Engine::Log::ELevel::Warning),
              std::vector<std::string>{"[TalkingComponent] opened twice"});
}

TEST(DebugToolsTest, ShortTypeNameCutsNamespacesButNotTemplateArguments)
{
    EXPECT_EQ(DebugTools::ShortTypeName("A::B::Level"), "Level");
    EXPECT_EQ(DebugTools::ShortTypeName("Level"), "Level");
    // Cutting at the last :: of the whole text would leave C>, so the search has to stop at the
    // opening angle bracket.
    EXPECT_EQ(DebugTools::ShortTypeName("A::Box<B::C>"), "Box<B::C>");
}

TEST(DebugToolsTest, NothingIsWrittenWhileLoggingIsOff)
{
    TestSupport::LogCapture log;
    Engine::Log::SetEnabled(false);
    DebugTools::Log(Inner::PlainSource{}, "hidden");
    // The switch is global, so it is turned back on before the check to keep later tests able to
    // log.
    Engine::Log::SetEnabled(true);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
