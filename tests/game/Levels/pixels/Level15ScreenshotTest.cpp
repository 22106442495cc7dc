/*
 * Plays a combat level in a real renderer and judges pictures of it by the colour of pixels near
 * known world points. SetUp loads the scene, Fly makes an autopilot the input feed, RunUntil steps
 * frames until the game reaches a wanted state, and Screenshot captures the frame after that. The
 * checks project a world point through the live camera, so they belong right after the picture,
 * before further frames move the view. The frame delta is fixed, which lets frame limits stand for
 * game time.
 */
#include "game/Autopilot/Autopilot.h"
#include "game/Levels/FinishController.h"
#include "game/Opponents/Bomb/BombController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Player/HumanPlayerController.h"

#include "engine/animation/Animator.h"
#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/content/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/rig/RagdollLimb.h"
#include "engine/scene/LayerTable.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

using DefaultNamespace::AttributeWeaponController;
using DefaultNamespace::Autopilot;
using DefaultNamespace::BombController;
using DefaultNamespace::ComputerPlayerController;
using DefaultNamespace::FinishController;
using DefaultNamespace::HumanPlayerController;
using LineTypes = AttributeWeaponController::LineTypes;

// The combat level in a real (hidden, offscreen) window, flown by the
// autopilot, pictured at the moments a shop's screenshots of a fight show:
// a laser searching for the player and then settled on him, a punch landing,
// a chain of bodies falling, the bomb going off and the chest bursting. The
// pictures go to the test's temporary folder under this process's id; set
// VL_KEEP_SCREENSHOTS to keep them for looking at.
class Level15ScreenshotTest : public ::testing::Test
{
protected:
    // A fatal failure here skips the test body, but TearDown still runs, so it has to cope with an
    // app that was never made.
    void SetUp() override
    {
        std::string error;
        // The layer table is project-wide state rather than part of the Application, so it is
        // filled before the app and the scene that depend on layer names.
        ASSERT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error))
            << error;
        Engine::ApplicationSettings settings;
        settings.assetRoot = VL_SOURCE_DIR "/assets";
        app = std::make_unique<Engine::Application>(settings);
        ASSERT_NE(app->GetWindow(), nullptr) << "no window";
        ASSERT_FALSE(app->Render().Renderer().IsNull()) << "no GL context";
        // Pins a frame to 1/60 s, so the limits below are game time whatever the machine's speed:
        // 1200 frames are 20 s.
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        auto load = app->Scenes().LoadScene("Scenes/Levels/Level 15", Engine::ELoadMode::Additive);
        // The load finishes while frames run, so it is stepped until done, giving up after ten
        // frames.
        for (int i = 0; i < 10 && !load->IsDone(); ++i)
            app->GetRuntime().RunFrame(0.0f);
        // Both halves are needed: a load may end by failing, and one still pending has no scene to
        // take.
        ASSERT_TRUE(load->IsDone() && !load->Failed());
        scene = load->Scene();
        player = app->GetWorld().FindObjectOfType<HumanPlayerController>();
        ASSERT_NE(player, nullptr);
    }

    void TearDown() override
    {
        // The feed holds a bare pointer to the pilot, so it is cleared before the pilot is freed.
        if (app && app->Input())
            app->Input()->SetFeed({});
        // The pilot was created on the app's world and the scene's bus, so it goes before the app
        // that owns them.
        pilot.reset();
        app.reset();
    }

    void Fly(const std::string& route)
    {
        std::string error;
        pilot = Autopilot::Create(app->GetWorld(), *app->Scenes().ContextOf(scene)->Bus(), route, error);
        ASSERT_TRUE(pilot) << error;
        // The lambda captures the pilot itself rather than the fixture's owning pointer. The feed
        // is therefore valid just as long as this pilot lives.
        Autopilot* flying = pilot.get();
        app->Input()->SetFeed([flying](Engine::InputState& state) { flying->Feed(state); });
    }

    // Frames until `until` holds (at most `limit`); whether it did.
    bool RunUntil(const std::function<bool()>& until, int limit)
    {
        // The condition is tested before each frame and once more after the last. A state that
        // already holds costs no frame, and one reached on the final frame still counts.
        for (int i = 0; i < limit; ++i)
        {
            if (until())
                return true;
            app->GetRuntime().RunFrame(0.0f);
        }
        return until();
    }

    // Requests the picture, runs one frame to draw it, then waits for the file before reading it
    // back. The picture thus shows the world one frame later than the state the caller last
    // tested.
    Engine::Image Screenshot(const std::string& moment)
    {
        const std::string path =
            ::testing::TempDir() + "level05_" + moment + "_" + std::to_string(::getpid()) + ".png";
        app->Render().Renderer().RequestScreenshot(path);
        app->GetRuntime().RunFrame(0.0f);
        app->Render().Renderer().WaitForScreenshots();
        // The pixels are in memory from here on, so the file can be removed below without touching
        // the returned image.
        Engine::Image image = Engine::Image::LoadFile(path);
        if (std::getenv("VL_KEEP_SCREENSHOTS") != nullptr)
            std::printf("screenshot: %s\n", path.c_str());
        else
            std::remove(path.c_str());
        return image;
    }

    static bool PlayerBlue(const Engine::Color& c)
    {
        // Ratios rather than fixed values let shaded blue pass while pale tones do not: (0.2, 0.5,
        // 0.9) passes since 0.9 exceeds 0.5 and 0.7, but white fails at once because 1 is not
        // above 2.5.
        return c.b > 0.6f && c.b > c.r * 2.5f && c.b > c.g * 1.4f;
    }
    // The dead body's grey tint (nothing else in the level is grey).
    static bool DeadGrey(const Engine::Color& c)
    {
        // Nearly equal channels of middling brightness, with more leeway for blue: (0.5, 0.52,
        // 0.6) passes, while white fails the upper limit on red.
        return c.r > 0.25f && c.r < 0.8f && std::abs(c.r - c.g) < 0.08f && std::abs(c.b - c.r) < 0.15f;
    }

    // Whether a pixel passing `test` shows within `radius` pixels of where
    // `world` lands on the screen.
    bool Near(const Engine::Image& image, const glm::vec3& world, int radius,
              const std::function<bool(const Engine::Color&)>& test)
    {
        // Uses the camera as it stands now, which matches the picture as long as no frame has run
        // since it was taken.
        const glm::vec3 screen =
            app->GetWorld().FindObjectOfType<Engine::Camera>()->WorldToScreenPoint(world);
        const int cx = static_cast<int>(screen.x);
        // Screen y counts up from the bottom and image rows count down from the top: in a picture
        // 720 high, screen y 100 is row 619.
        const int cy = image.height - 1 - static_cast<int>(screen.y);
        // Searches a square of 2 * radius + 1 pixels a side, 41 by 41 for radius 20. Positions
        // outside the picture are skipped, so a point far off screen gives false instead of a bad
        // read.
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if (x >= 0 && y >= 0 && x < image.width && y < image.height)
                    if (test(image.PixelAt(x, y)))
                        return true;
        return false;
    }

    // Read anew on each call, so it follows the player; 1.1 above his origin puts the point on the
    // body instead of at the feet.
    glm::vec3 Chest() const { return player->GetTransform().Position() + glm::vec3(0, 1.1f, 0); }

    void ExpectAFinishedFrame(const Engine::Image& image, const char* moment)
    {
        // An empty image would pass the count below with nothing to count, so it is refused first.
        ASSERT_GT(image.width, 0) << moment;
        // A mesh, material or texture that failed to load draws magenta.
        int broken = 0;
        // Every second row and column is enough for a broken object, and reads a quarter of the
        // pixels.
        for (int y = 0; y < image.height; y += 2)
            for (int x = 0; x < image.width; x += 2)
            {
                const Engine::Color c = image.PixelAt(x, y);
                broken += c.r > 0.9f && c.b > 0.9f && c.g < 0.15f ? 1 : 0;
            }
        EXPECT_EQ(broken, 0) << moment << ": something in view failed to load";
    }

    ComputerPlayerController* Opponent(const std::string& name) const
    {
        for (ComputerPlayerController* opponent :
             app->GetWorld().FindObjectsOfType<ComputerPlayerController>(true))
        {
            const Engine::Transform& at = opponent->GetTransform();
            // The name may sit on the opponent's own object or on the one directly above it; the
            // parent is tested for null first because an opponent may be a root. The first match
            // wins, and no match gives null.
            if (at.Owner().Name() == name || (at.Parent() && at.Parent()->Owner().Name() == name))
                return opponent;
        }
        return nullptr;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            app->GetRuntime().RunFrame(0.0f);
    }
    // A point on the laser a little way out of the muzzle, clear of the gun
    // and the player, and on screen however far the line reaches.
    glm::vec3 LaserPoint(const AttributeWeaponController& gun) const
    {
        const Engine::LineRenderer* line = gun.Laser();
        const Engine::Transform& frame = line->GetTransform();
        // Line positions are kept in the line object's own space and are brought into the world
        // before they are measured or projected.
        const glm::vec3 from = frame.TransformPoint(line->GetPosition(0));
        const glm::vec3 to = frame.TransformPoint(line->GetPosition(1));
        const float length = glm::length(to - from);
        return length > 1.5f ? from + (to - from) * (1.5f / length) : 0.5f * (from + to);
    }
    // The line colours as drawn, half see-through over the pale ground.
    static bool Searching(const Engine::Color& c) { return c.r > 0.85f && c.g > 0.6f && c.r - c.b > 0.3f; }
    // Green below 0.4 here and above 0.6 in Searching means no pixel can pass for both stages.
    static bool Aiming(const Engine::Color& c) { return c.r > 0.7f && c.g < 0.4f && c.b < 0.4f; }
    // Fire, sparks and confetti: bright warm pixels the level's pastel ground never has.
    int Warm(const Engine::Image& image, const glm::vec3& world, int radius)
    {
        const glm::vec3 screen =
            app->GetWorld().FindObjectOfType<Engine::Camera>()->WorldToScreenPoint(world);
        const int cx = static_cast<int>(screen.x);
        const int cy = image.height - 1 - static_cast<int>(screen.y);
        // Counts matches instead of stopping at the first as Near does, so the caller can demand a
        // patch of fire rather than a single stray pixel.
        int count = 0;
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if (x >= 0 && y >= 0 && x < image.width && y < image.height)
                {
                    const Engine::Color c = image.PixelAt(x, y);
                    count += c.r > 0.85f && c.g > 0.45f && c.b < 0.35f ? 1 : 0;
                }
        return count;
    }

    // Members are destroyed in reverse order, so the pilot declared after the app also goes before
    // it without TearDown's help.
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Autopilot> pilot;
    Engine::SceneId scene = 0;
    // Owned by the world, so it dangles once the app is reset.
    HumanPlayerController* player = nullptr;
};

TEST_F(Level15ScreenshotTest, ALookoutsLaserSearchesThenSettlesOnThePlayerInTheOpen)
{
    Fly("open-ground");
    ComputerPlayerController* lookout = Opponent("Lookout");
    ASSERT_NE(lookout, nullptr);
    ASSERT_NE(lookout->Weapon(), nullptr);
    const AttributeWeaponController& gun = *lookout->Weapon();
    // The opponent's state and the line's stage are both awaited, so the picture cannot catch a
    // line still showing an earlier stage.
    ASSERT_TRUE(RunUntil(
        [&] { return lookout->IsLookingForPlayer() && gun.LineType() == LineTypes::Searching; }, 1200))
        << "the lookout sees the player in the open";
    Frames(12); // the line's colour tween
    Engine::Image searching = Screenshot("laser_searching");
    ExpectAFinishedFrame(searching, "laser_searching");
    EXPECT_TRUE(Near(searching, LaserPoint(gun), 20, Searching)) << "the searching line shows amber";
    EXPECT_TRUE(Near(searching, Chest(), 24, PlayerBlue));

    ASSERT_TRUE(RunUntil([&] { return gun.LineType() == LineTypes::Active; }, 300)) << "the aim settles";
    // Another 0.2 s for the colour to move towards red, short enough that the shot has not yet
    // killed the player when the picture is taken.
    Frames(12);
    Engine::Image aiming = Screenshot("laser_aiming");
    ExpectAFinishedFrame(aiming, "laser_aiming");
    EXPECT_TRUE(Near(aiming, LaserPoint(gun), 20, Aiming)) << "the settled line shows red, before the shot";
    EXPECT_FALSE(player->IsDead()) << "the telegraph comes before the bullet";
}

// The four moments are awaited in the order the route reaches them, in one flight, so a moment
// that is never reached ends the test with its own message.
TEST_F(Level15ScreenshotTest, APunchAChainOfBodiesABombAndTheChestBurst)
{
    Fly("finish");
    ComputerPlayerController* guard = Opponent("Guard A");
    ComputerPlayerController* chain = Opponent("Chain 2");
    ASSERT_TRUE(guard && chain);
    ASSERT_TRUE(RunUntil([&] { return guard->IsDead(); }, 900)) << "the first guard is punched";
    // Taken at the moment of death, before the falling body moves away; the wide radius of 60
    // below allows for that movement.
    const glm::vec3 struck = guard->GetTransform().Position() + glm::vec3(0, 1.1f, 0);
    Frames(2);
    Engine::Image punch = Screenshot("punch_impact");
    ExpectAFinishedFrame(punch, "punch_impact");
    EXPECT_TRUE(Near(punch, struck, 60, DeadGrey)) << "the struck guard falls in view";
    EXPECT_TRUE(Near(punch, Chest(), 24, PlayerBlue));

    ASSERT_TRUE(RunUntil([&] { return chain->IsDead(); }, 1200)) << "the chain falls";
    // Tells a death passed on by another body from a direct punch, which would satisfy the wait
    // above as well.
    EXPECT_TRUE(chain->MultiDie()) << "knocked down by a falling body, not struck";
    Frames(15);
    Engine::Image ragdolls = Screenshot("ragdoll_chain");
    ExpectAFinishedFrame(ragdolls, "ragdoll_chain");
    ASSERT_FALSE(chain->BodyParts().empty());
    // Looks where a limb's collider now lies, since a ragdoll's limbs move apart from the
    // opponent's own transform. The check above keeps front() off an empty list.
    EXPECT_TRUE(Near(ragdolls, chain->BodyParts().front().collider->GetTransform().Position(), 40, DeadGrey))
        << "the chain's ragdolls lie in view";

    // Held through a Ref because the bomb may be destroyed as it goes off, and a bare pointer
    // could not tell.
    Engine::Ref<BombController> bomb(app->GetWorld().FindObjectOfType<BombController>());
    ASSERT_TRUE(bomb.IsValid());
    // Worked out while the bomb still exists, for use after it may have gone.
    const glm::vec3 blast = bomb->GetTransform().Position() + glm::vec3(0, 0.5f, 0);
    // Validity is tested first, so a destroyed bomb counts as exploded and is never asked.
    ASSERT_TRUE(RunUntil([&] { return !bomb.IsValid() || bomb->HasExploded(); }, 1500))
        << "the pad sets the bomb off\n"
        << pilot->ReportText();
    Frames(4);
    Engine::Image boom = Screenshot("bomb_explosion");
    ExpectAFinishedFrame(boom, "bomb_explosion");
    // Radius 60 covers 121 by 121 pixels, 14641 in all, of which more than 50 must be warm.
    EXPECT_GT(Warm(boom, blast, 60), 50) << "the blast's fire shows where the bomb was";

    FinishController* chest = app->GetWorld().FindObjectOfType<FinishController>();
    ASSERT_NE(chest, nullptr);
    // Either state will do, so the wait still ends if the chest has already passed from open to
    // finished.
    ASSERT_TRUE(RunUntil([&] { return chest->IsOpen() || chest->IsFinished(); }, 1500))
        << "the chest is punched open\n"
        << pilot->ReportText();
    Frames(20);
    Engine::Image burst = Screenshot("chest_burst");
    ExpectAFinishedFrame(burst, "chest_burst");
    EXPECT_TRUE(Near(burst, Chest(), 30, PlayerBlue));
}

} // namespace
