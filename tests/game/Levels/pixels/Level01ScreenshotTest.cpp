/*
 * Plays Level 01 in the whole application with the autopilot at the controls and examines the
 * rendered pictures. Fly() connects the pilot to the input, RunUntil() steps frames until a moment
 * arrives, and Screenshot() draws one more frame and reads the file back. There are no reference
 * images: the checks project a world position onto the picture and look for the expected colour
 * around it.
 */
#include "game/Autopilot/Autopilot.h"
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
#include "engine/render/RenderSystem.h"
#include "engine/rig/RagdollLimb.h"
#include "engine/scene/LayerTable.h"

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

using DefaultNamespace::Autopilot;
using DefaultNamespace::HumanPlayerController;

// Level 01 in a real (hidden, offscreen) window, flown by the autopilot, with
// a picture at each moment a shop's screenshots would show: the start, the
// run, a jump over a gap and the ragdoll in the water. The pictures go to
// the test's temporary folder under this process's id; set
// VL_KEEP_SCREENSHOTS to keep them for looking at.
class Level01ScreenshotTest : public ::testing::Test
{
protected:
    // A failed ASSERT here skips the test body, but TearDown() still runs and so has to cope with
    // a half-built fixture.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(
            Engine::LayerTable::Project().LoadFromFile(VL_SOURCE_DIR "/assets/Project/Layers.json", error))
            << error;
        Engine::ApplicationSettings settings;
        settings.assetRoot = VL_SOURCE_DIR "/assets";
        app = std::make_unique<Engine::Application>(settings);
        ASSERT_NE(app->GetWindow(), nullptr) << "no window";
        ASSERT_FALSE(app->Render().Renderer().IsNull()) << "no GL context";
        // At a fixed 1/60 s per frame, the frame limits in the tests are also game time: 300
        // frames are 5 seconds.
        app->GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        auto load = app->Scenes().LoadScene("Scenes/Levels/Level 01", Engine::ELoadMode::Additive);
        // Loading progresses as frames run, and gets ten of them at most.
        for (int i = 0; i < 10 && !load->IsDone(); ++i)
            app->GetRuntime().RunFrame(0.0f);
        ASSERT_TRUE(load->IsDone() && !load->Failed());
        scene = load->Scene();
        player = app->GetWorld().FindObjectOfType<HumanPlayerController>();
        ASSERT_NE(player, nullptr);
    }

    void TearDown() override
    {
        // The feed holds a plain pointer to the pilot, so it is emptied before the pilot goes. The
        // pilot in turn goes before the application, whose world and bus it was created with.
        if (app && app->Input())
            app->Input()->SetFeed({});
        pilot.reset();
        app.reset();
    }

    void Fly(const std::string& route)
    {
        std::string error;
        // The pilot gets the bus of the level's own context, so the scene must be loaded before
        // this is called.
        pilot = Autopilot::Create(app->GetWorld(), *app->Scenes().ContextOf(scene)->Bus(), route, error);
        ASSERT_TRUE(pilot) << error;
        Autopilot* flying = pilot.get();
        app->Input()->SetFeed([flying](Engine::InputState& state) { flying->Feed(state); });
    }

    // Frames until `until` holds (at most `limit`); whether it did.
    bool RunUntil(const std::function<bool()>& until, int limit)
    {
        // The condition is tested before each frame and once more after the last, so a moment
        // reached on the final frame still counts. If it holds at the outset, no frame runs.
        for (int i = 0; i < limit; ++i)
        {
            if (until())
                return true;
            app->GetRuntime().RunFrame(0.0f);
        }
        return until();
    }

    Engine::Image Screenshot(const std::string& moment)
    {
        const std::string path =
            ::testing::TempDir() + "level01_" + moment + "_" + std::to_string(::getpid()) + ".png";
        // The request must precede the frame that is to be captured, and the wait ensures the file
        // is complete before it is loaded. The picture therefore shows one frame after the
        // caller's condition was met, and positions read afterwards match it because no further
        // frame runs.
        app->Render().Renderer().RequestScreenshot(path);
        app->GetRuntime().RunFrame(0.0f);
        app->Render().Renderer().WaitForScreenshots();
        // Loaded into memory first, as the file may be removed just below.
        Engine::Image image = Engine::Image::LoadFile(path);
        if (std::getenv("VL_KEEP_SCREENSHOTS") != nullptr)
            std::printf("screenshot: %s\n", path.c_str());
        else
            std::remove(path.c_str());
        return image;
    }

    static bool PlayerBlue(const Engine::Color& c)
    {
        // Ratios rather than fixed values let the blue be lit more or less brightly. (0.2, 0.4,
        // 0.8) passes, while the paler (0.4, 0.6, 0.9) fails because 0.9 is not above 0.4 * 2.5.
        return c.b > 0.6f && c.b > c.r * 2.5f && c.b > c.g * 1.4f;
    }
    // The dead body's grey tint (nothing else in the level is grey).
    static bool DeadGrey(const Engine::Color& c)
    {
        // Allows a slightly bluish grey: (0.5, 0.5, 0.6) passes. The limits on red keep out
        // near-black and near-white.
        return c.r > 0.25f && c.r < 0.8f && std::abs(c.r - c.g) < 0.08f && std::abs(c.b - c.r) < 0.15f;
    }

    // Whether a pixel passing `test` shows within `radius` pixels of where
    // `world` lands on the screen.
    bool Near(const Engine::Image& image, const glm::vec3& world, int radius,
              const std::function<bool(const Engine::Color&)>& test)
    {
        const glm::vec3 screen =
            app->GetWorld().FindObjectOfType<Engine::Camera>()->WorldToScreenPoint(world);
        const int cx = static_cast<int>(screen.x);
        // Screen y counts up from the bottom and image rows count down from the top. In an image
        // 720 high, y = 100 becomes row 619.
        const int cy = image.height - 1 - static_cast<int>(screen.y);
        // Searches a square, so a radius of 20 covers up to 41 by 41 pixels. Pixels outside the
        // image are skipped, and a point far off screen finds nothing.
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if (x >= 0 && y >= 0 && x < image.width && y < image.height)
                    if (test(image.PixelAt(x, y)))
                        return true;
        return false;
    }

    glm::vec3 Chest() const { return player->GetTransform().Position() + glm::vec3(0, 1.1f, 0); }

    void ExpectAFinishedFrame(const Engine::Image& image, const char* moment)
    {
        ASSERT_GT(image.width, 0) << moment;
        // A mesh, material or texture that failed to load draws magenta.
        int broken = 0;
        // Looks at every second pixel in both directions, a quarter of the image, which is enough
        // for a patch of any size worth noticing.
        for (int y = 0; y < image.height; y += 2)
            for (int x = 0; x < image.width; x += 2)
            {
                const Engine::Color c = image.PixelAt(x, y);
                broken += c.r > 0.9f && c.b > 0.9f && c.g < 0.15f ? 1 : 0;
            }
        EXPECT_EQ(broken, 0) << moment << ": something in view failed to load";
    }

    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Autopilot> pilot;
    Engine::SceneId scene = 0;
    // Owned by the application's world, so it must not be used after the application is reset.
    HumanPlayerController* player = nullptr;
};

TEST_F(Level01ScreenshotTest, StartRunAndJumpShowThePlayerInFrame)
{
    Fly("finish");
    // The body may not be there on the first frame, so it gets up to five to appear.
    ASSERT_TRUE(RunUntil([this] { return player->Body() && !player->IsDead(); }, 5));
    Engine::Image start = Screenshot("start");
    ExpectAFinishedFrame(start, "start");
    EXPECT_TRUE(Near(start, Chest(), 20, PlayerBlue)) << "the player stands in view at the start";

    ASSERT_TRUE(RunUntil([this] { return player->GetTransform().Position().z > 6.0f; }, 300));
    Engine::Image run = Screenshot("run");
    ExpectAFinishedFrame(run, "run");
    EXPECT_TRUE(Near(run, Chest(), 20, PlayerBlue)) << "the camera keeps up with the run";

    // Both conditions are needed: the flag alone would accept an earlier jump, and the position
    // alone a player who is not jumping.
    ASSERT_TRUE(RunUntil(
        [this]
        { return player->GetAnimator()->GetBool("jump") && player->GetTransform().Position().z > 14.5f; },
        300))
        << "the route jumps the first gap";
    Engine::Image jump = Screenshot("jump");
    ExpectAFinishedFrame(jump, "jump");
    EXPECT_TRUE(Near(jump, Chest(), 24, PlayerBlue)) << "mid-jump over the gap";
}

TEST_F(Level01ScreenshotTest, TheRagdollInTheKillZoneIsStillInView)
{
    Fly("fall-revive");
    ASSERT_TRUE(RunUntil([this] { return player->IsDead(); }, 600));
    // A third of a second for the limbs to start falling before the picture is taken.
    for (int i = 0; i < 20; ++i)
        app->GetRuntime().RunFrame(0.0f);
    Engine::Image ragdoll = Screenshot("ragdoll");
    ExpectAFinishedFrame(ragdoll, "ragdoll");
    EXPECT_TRUE(player->Body()->IsKinematic()) << "the limbs carry the body";
    ASSERT_FALSE(player->BodyParts().empty());
    const Engine::RagdollLimb* limb = player->BodyParts().front().collider.Get();
    ASSERT_NE(limb, nullptr);
    // The search centres on a limb instead of Chest(), and a wider radius of 40 allows for limbs
    // spread apart.
    EXPECT_TRUE(Near(ragdoll, limb->GetTransform().Position(), 40, DeadGrey))
        << "the tinted ragdoll falls in view";
}

} // namespace
