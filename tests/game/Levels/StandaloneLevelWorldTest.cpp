#include "game/World/WorldStylingController.h"

#include "engine/app/Application.h"
#include "engine/content/SceneManager.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using DefaultNamespace::Game::Scripts::World::WorldStylingController;

// A shipped level opened on its own (as `--scene`, the autopilot and the
// screenshots open it) wears the style of the world its place in the
// catalogue puts it in: worlds of 5, 10 and 15 levels.
TEST(StandaloneLevelWorldTest, ALevelOnItsOwnWearsTheStyleOfItsCataloguesWorld)
{
    std::string error;
    ASSERT_TRUE(
        Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error))
        << error;
    struct Case
    {
        const char* scene;
        const char* world;
    };
    for (const Case c : {Case{"Level 05", "Meadow"}, Case{"Level 06", "Desert"}, Case{"Level 15", "Desert"},
                         Case{"Level 20", "Night"}})
    {
        SCOPED_TRACE(c.scene);
        Engine::ApplicationSettings settings;
        settings.headless = true;
        settings.assetRoot = VL_SOURCE_DIR "/assets";
        auto app = std::make_unique<Engine::Application>(settings);
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        auto load =
            app->Scenes().LoadScene(std::string("Scenes/Levels/") + c.scene, Engine::ELoadMode::Additive);
        for (int i = 0; i < 10 && !load->IsDone(); ++i)
            app->GetRuntime().RunFrame(0.0f);
        ASSERT_TRUE(load->IsDone() && !load->Failed());
        const auto* styling = app->GetWorld().FindObjectOfType<WorldStylingController>();
        ASSERT_NE(styling, nullptr);
        EXPECT_EQ(styling->GetWorldStylingModel().title, c.world);
    }
}

} // namespace
