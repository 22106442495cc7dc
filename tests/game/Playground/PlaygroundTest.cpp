#include "engine/animation/Animator.h"
#include "engine/audio/AudioService.h"
#include "engine/debug/DebugConsole.h"
#include "engine/debug/DebugPage.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/rig/CharacterVisual.h"
#include "engine/rig/Ragdoll.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/text/LocalizedText.h"
#include "engine/ui/text/Text.h"
#include "game/Playground/Flingable.h"
#include "game/Playground/LaserTurret.h"
#include "game/Playground/PlaygroundCharacter.h"
#include "game/Playground/PlaygroundController.h"
#include "game/Playground/PlaygroundHud.h"
#include "tests/game/Playground/PlaygroundFixture.h"
#include "tests/game/Playground/UiScreenPoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Playground::PlaygroundCharacter;
using TestSupport::PlaygroundFixture;

class PlaygroundTest : public PlaygroundFixture
{
protected:
    glm::vec3 PlayerPosition() { return Find<PlaygroundCharacter>().GetTransform().Position(); }

    // A thumb that goes down at `from` and is dragged by `offset` over a few
    // frames, then held there for `frames` frames.
    void Drag(glm::vec2 from, glm::vec2 offset, int frames)
    {
        input->PointerDown(Engine::InputState::cMouseTouchId, from);
        Frame();
        for (int i = 1; i <= 5; ++i)
        {
            input->PointerMove(Engine::InputState::cMouseTouchId,
                               from + offset * (static_cast<float>(i) / 5.0f));
            Frame();
        }
        Frames(frames);
        input->PointerUp(Engine::InputState::cMouseTouchId, from + offset);
        Frame();
    }

    void PressSpace()
    {
        input->SetKey(Engine::EKey::Space, true);
        Frame();
        input->SetKey(Engine::EKey::Space, false);
        Frame();
    }

    void TapScreen(glm::vec2 at)
    {
        input->PointerDown(Engine::InputState::cMouseTouchId, at);
        Frames(2);
        input->PointerUp(Engine::InputState::cMouseTouchId, at);
        Frame();
    }

    // The centre of an interface element on the screen.
    glm::vec2 ScreenCentre(const Engine::Component& element)
    {
        return TestSupport::UiScreenRect(element.Owner()).Center();
    }

    int Flings()
    {
        int flings = 0;
        for (Playground::Flingable* box : app->GetWorld().FindObjectsOfType<Playground::Flingable>())
            flings += box->FlingCount();
        return flings;
    }
};

TEST_F(PlaygroundTest, ScriptedDragsRunTheCharacterWhereTheThumbPoints)
{
    const glm::vec3 start = PlayerPosition();
    // Up the screen (away from the camera, +z), then to the left (-x, clear
    // of the ramp and the boxes), then let go: 600 frames in all.
    Drag({270, 300}, {0, 150}, 190);
    const glm::vec3 afterUp = PlayerPosition();
    EXPECT_GT(afterUp.z - start.z, 10.0f);
    EXPECT_NEAR(afterUp.x, start.x, 1.0f);
    // Full deflection reaches the authored top speed.
    Drag({270, 300}, {-150, 0}, 190);
    const glm::vec3 afterLeft = PlayerPosition();
    EXPECT_LT(afterLeft.x - afterUp.x, -10.0f);
    EXPECT_NEAR(afterLeft.z, afterUp.z, 1.5f);
    // Facing where it ran.
    EXPECT_LT(Find<PlaygroundCharacter>().GetTransform().Forward().x, -0.9f);
    Frames(600 - 2 * (1 + 5 + 190 + 1));
    // Released: it comes to a stop on the ground.
    EXPECT_LT(Find<PlaygroundCharacter>().Speed(), 0.1f);
    EXPECT_NEAR(PlayerPosition().y, 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(PlayerPosition() - afterLeft), 0.0f, 1.0f);
}

TEST_F(PlaygroundTest, KeyboardSteersWithoutATouch)
{
    const glm::vec3 start = PlayerPosition();
    input->SetKey(Engine::EKey::Left, true);
    Frames(60);
    input->SetKey(Engine::EKey::Left, false);
    EXPECT_LT(PlayerPosition().x - start.x, -2.0f);
}

TEST_F(PlaygroundTest, ATapFlingsTheBoxUnderItAndATapOnTheGroundFlingsNothing)
{
    Engine::GameObject* crate = Named("Crate A");
    ASSERT_NE(crate, nullptr);
    Frames(30); // boxes settle
    const glm::vec3 before = crate->GetTransform().Position();
    const glm::vec2 onCrate = ScreenPoint(before);

    input->PointerDown(Engine::InputState::cMouseTouchId, onCrate);
    Frames(3);
    input->PointerUp(Engine::InputState::cMouseTouchId, onCrate);
    Frame();
    EXPECT_EQ(crate->GetComponent<Playground::Flingable>()->FlingCount(), 1);
    Frames(20);
    EXPECT_GT(crate->GetTransform().Position().y - before.y, 0.5f);
    // A tap does not move the character.
    EXPECT_LT(Find<PlaygroundCharacter>().Speed(), 0.01f);

    int flings = 0;
    const glm::vec2 onGround = ScreenPoint({3.0f, 0.0f, 1.0f});
    input->PointerDown(Engine::InputState::cMouseTouchId, onGround);
    Frame();
    input->PointerUp(Engine::InputState::cMouseTouchId, onGround);
    Frame();
    for (Playground::Flingable* box : app->GetWorld().FindObjectsOfType<Playground::Flingable>())
        flings += box->FlingCount();
    EXPECT_EQ(flings, 1);
}

TEST_F(PlaygroundTest, SpaceDropsTheRigAsARagdollAndStandsItUpAgain)
{
    PlaygroundCharacter& character = Find<PlaygroundCharacter>();
    auto* body = character.Owner().GetComponent<Engine::Rigidbody>();
    auto* capsule = character.Owner().GetComponent<Engine::CapsuleCollider>();
    Engine::Animator* animator = character.GetAnimator();
    Engine::Ragdoll* ragdoll = character.GetRagdoll();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_TRUE(ragdoll->IsCreated());
    const auto& rig = character.Owner().GetComponent<Engine::CharacterVisual>()->rig;
    EXPECT_EQ(ragdoll->LimbCount(), static_cast<int>(rig->RagdollBones().size()));
    const int hipsBone = rig->FindBone("Hips");
    ASSERT_GE(hipsBone, 0);
    Engine::GameObject* hips = character.Parts().bones[static_cast<std::size_t>(hipsBone)].Get();
    ASSERT_NE(hips, nullptr);
    // Running, so the ragdoll carries the momentum away.
    input->SetKey(Engine::EKey::Up, true);
    Frames(40);
    const glm::vec3 running = character.GetTransform().Position();
    Engine::GameObject* head = character.Parts().bones[static_cast<std::size_t>(rig->FindBone("Head"))].Get();
    const float headUp = head->GetTransform().Position().y;

    PressSpace();
    ASSERT_TRUE(character.IsRagdoll());
    EXPECT_TRUE(ragdoll->IsSimulated());
    EXPECT_FALSE(animator->IsEnabled());
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_FALSE(capsule->IsEnabled());
    // It goes down at once, not after standing stiff for a moment.
    Frames(8);
    EXPECT_LT(head->GetTransform().Position().y, headUp - 0.25f);
    // Steering does nothing to a ragdoll; the rig's own bones fall to the
    // ground ahead while the object stays where it fell from.
    Frames(112);
    input->SetKey(Engine::EKey::Up, false);
    const glm::vec3 pelvis = character.FocusPoint();
    EXPECT_NEAR(glm::length(pelvis - hips->GetTransform().Position()), 0.0f, 1e-4f);
    EXPECT_LT(pelvis.y, 0.6f);
    EXPECT_GT(pelvis.z, running.z);
    EXPECT_NEAR(glm::length(character.GetTransform().Position() - running), 0.0f, 0.3f);

    PressSpace();
    EXPECT_FALSE(character.IsRagdoll());
    EXPECT_FALSE(ragdoll->IsSimulated());
    EXPECT_TRUE(animator->IsEnabled());
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_TRUE(capsule->IsEnabled());
    // Standing where the pelvis lay, feet on the ground, animated again from
    // the idle pose (the hips back above the feet).
    const glm::vec3 standing = character.GetTransform().Position();
    EXPECT_NEAR(standing.x, pelvis.x, 0.3f);
    EXPECT_NEAR(standing.z, pelvis.z, 0.3f);
    Frames(30);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_NEAR(character.GetTransform().Position().y, 0.0f, 0.05f);
    EXPECT_GT(character.GetTransform().Up().y, 0.99f);
    const glm::vec3 hipsNow = hips->GetTransform().Position() - character.GetTransform().Position();
    EXPECT_NEAR(glm::length(glm::vec2(hipsNow.x, hipsNow.z)), 0.0f, 0.15f);
    EXPECT_GT(hipsNow.y, 0.8f);

    // And down again: the switch works more than once.
    PressSpace();
    EXPECT_TRUE(character.IsRagdoll());
}

TEST_F(PlaygroundTest, TheRunClipFollowsTheDragsSpeed)
{
    PlaygroundCharacter& character = Find<PlaygroundCharacter>();
    Engine::Animator* animator = character.GetAnimator();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_NEAR(animator->GetFloat("speed"), 0.0f, 1e-3f);

    // A short drag: part deflection, a slower run.
    struct Case
    {
        float drag;  // pixels up the screen
        float least; // of the "speed" parameter, held
        float most;
    };
    const float full = character.maxSpeed / character.runCycleSpeed;
    std::vector<int> steps;
    for (const Case& c : {Case{40.0f, 0.15f, 0.75f * full}, Case{150.0f, 0.95f * full, 1.01f * full}})
    {
        SCOPED_TRACE(c.drag);
        input->PointerDown(Engine::InputState::cMouseTouchId, {270, 300});
        Frame();
        input->PointerMove(Engine::InputState::cMouseTouchId, {270, 300 + c.drag});
        Frames(30);
        // The engine's joystick steers, its ring under the thumb.
        const auto& stick = Find<Engine::Joystick>();
        EXPECT_TRUE(stick.IsHeld());
        EXPECT_GT(stick.Direction().y, 0.1f);
        EXPECT_NEAR(stick.Direction().x, 0.0f, 0.05f);
        const glm::vec2 ring(stick.background->WorldPosition());
        EXPECT_NEAR(ring.x, 270.0f, 2.0f);
        EXPECT_NEAR(ring.y, 300.0f, 2.0f);
        const int before = character.StepCount();
        Frames(120);
        steps.push_back(character.StepCount() - before);
        const float speed = animator->GetFloat("speed");
        EXPECT_NEAR(speed, character.Speed() / character.runCycleSpeed, 0.02f);
        EXPECT_GT(speed, c.least);
        EXPECT_LT(speed, c.most);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Run"));
        input->PointerUp(Engine::InputState::cMouseTouchId, {270, 300 + c.drag});
        Frames(60);
        EXPECT_LT(animator->GetFloat("speed"), 0.01f);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    }
    // The stride rate follows the speed: two footfalls per cycle of the
    // clip, which plays at the authored rate at `runCycleSpeed`.
    EXPECT_GT(steps[1], steps[0] + 1);
    EXPECT_GE(steps[1], 5); // 2 s at full speed: 6.7 footfalls
}

TEST_F(PlaygroundTest, TheRagdollButtonTakesTheTapAndPlaysASound)
{
    Playground::PlaygroundHud& hud = Find<Playground::PlaygroundHud>();
    PlaygroundCharacter& character = Find<PlaygroundCharacter>();
    ASSERT_TRUE(hud.ragdollButton.IsValid() && hud.ragdollLabel.IsValid());
    auto* label = hud.ragdollLabel->Owner().GetComponent<Engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "倒下");
    const glm::vec2 button = ScreenCentre(*hud.ragdollButton);
    const std::size_t sounds = app->Audio().ActiveOneShotCount();

    // A press held and dragged on the button neither steers nor flings.
    input->PointerDown(Engine::InputState::cMouseTouchId, button);
    Frame();
    input->PointerMove(Engine::InputState::cMouseTouchId, button + glm::vec2(0.0f, 20.0f));
    Frames(30);
    EXPECT_LT(character.Speed(), 0.01f);
    input->PointerMove(Engine::InputState::cMouseTouchId, button);
    Frame();
    input->PointerUp(Engine::InputState::cMouseTouchId, button);
    Frame();
    EXPECT_TRUE(character.IsRagdoll());
    EXPECT_EQ(label->GetText(), "起身");
    EXPECT_GT(app->Audio().ActiveOneShotCount(), sounds);
    EXPECT_EQ(Flings(), 0);

    Frames(60);
    TapScreen(button);
    EXPECT_FALSE(character.IsRagdoll());
    EXPECT_EQ(label->GetText(), "倒下");
    EXPECT_EQ(Flings(), 0);
    EXPECT_EQ(Find<Playground::PlaygroundController>().Thumb().Stick(), glm::vec2(0.0f));
}

TEST_F(PlaygroundTest, TheRingCountsTheFlingCooldownDown)
{
    Playground::PlaygroundHud& hud = Find<Playground::PlaygroundHud>();
    Playground::PlaygroundController& controller = Find<Playground::PlaygroundController>();
    ASSERT_TRUE(hud.cooldownRing.IsValid());
    Engine::UiImage& ring = *hud.cooldownRing;
    EXPECT_FLOAT_EQ(ring.FillAmount(), 1.0f);
    Frames(30); // boxes settle
    const glm::vec2 onCrate = ScreenPoint(Named("Crate A")->GetTransform().Position());
    const glm::vec2 onOther = ScreenPoint(Named("Crate E")->GetTransform().Position());

    TapScreen(onCrate);
    ASSERT_EQ(Flings(), 1);
    const float first = ring.FillAmount();
    EXPECT_GT(first, 0.9f);
    // While it drains, another box stays put.
    Frames(30);
    EXPECT_NEAR(ring.FillAmount(), first - 30.0f / 60.0f / controller.flingCooldown, 0.03f);
    TapScreen(onOther);
    EXPECT_EQ(Flings(), 1);
    // Drained: ready again, the ring full in its ready colour.
    Frames(static_cast<int>(controller.flingCooldown * 60.0f));
    EXPECT_FLOAT_EQ(controller.CooldownLeft(), 0.0f);
    EXPECT_FLOAT_EQ(ring.FillAmount(), 1.0f);
    EXPECT_EQ(ring.Color(), hud.readyColor);
    TapScreen(onOther);
    EXPECT_EQ(Flings(), 2);
}

TEST_F(PlaygroundTest, TheFrameTimeLabelShowsTheAveragedFrame)
{
    Playground::PlaygroundHud& hud = Find<Playground::PlaygroundHud>();
    ASSERT_TRUE(hud.frameTimeLabel.IsValid());
    auto* label = hud.frameTimeLabel->Owner().GetComponent<Engine::Text>();
    Frames(30);
    EXPECT_NEAR(hud.ShownFrameMs(), 1000.0f / 60.0f, 0.1f);
    EXPECT_EQ(label->GetText(), "帧时间 16.7 毫秒");
    app->Texts().SetLanguage("en");
    EXPECT_EQ(label->GetText(), "Frame 16.7 ms");
}

TEST_F(PlaygroundTest, TheLaserTurnsRedOnTheCharacterAndBurstsOncePerLanding)
{
    Playground::LaserTurret& turret = Find<Playground::LaserTurret>();
    auto* beam = turret.Owner().GetComponentInChildren<Engine::LineRenderer>();
    ASSERT_NE(beam, nullptr);
    EXPECT_FALSE(turret.IsOnTarget());
    EXPECT_GT(beam->startColor.g, 0.5f);

    // The head turns after the standing character and finds it.
    int frames = 0;
    while (!turret.IsOnTarget() && frames < 300)
    {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(turret.IsOnTarget());
    EXPECT_EQ(turret.HitCount(), 1);
    EXPECT_GT(beam->startColor.r, 0.9f);
    EXPECT_LT(beam->startColor.g, 0.2f);
    // The beam ends on the character's capsule.
    const glm::vec3 player = PlayerPosition();
    const glm::vec3 end = beam->GetPosition(1);
    EXPECT_NEAR(glm::length(glm::vec2(end.x - player.x, end.z - player.z)), 0.35f, 0.1f);
    // Staying in the beam is one landing, not one per frame.
    Frames(60);
    EXPECT_EQ(turret.HitCount(), 1);

    // Behind a box, the beam is blocked and green again.
    turret.tracking = false;
    Find<PlaygroundCharacter>().Owner().GetComponent<Engine::Rigidbody>()->SetPosition({-8.0f, 0.0f, 30.0f});
    Frames(3);
    EXPECT_FALSE(turret.IsOnTarget());
    EXPECT_GT(beam->startColor.g, 0.5f);
}

TEST_F(PlaygroundTest, ThePlaygroundPageDrivesAndFollowsTheGame)
{
    Engine::DebugConsole& console = app->Console();
    // The engine's own pages (the layer matrix) come first.
    auto playgroundPages = [&console]
    {
        std::vector<Engine::DebugPage*> found;
        for (const auto& page : console.Pages())
            if (page->Title() == "Playground")
                found.push_back(page.get());
        return found;
    };
    ASSERT_EQ(playgroundPages().size(), 1u);
    Engine::DebugPage& page = *playgroundPages().front();
    PlaygroundCharacter& character = Find<PlaygroundCharacter>();

    // The switch in the console drops the character.
    ASSERT_TRUE(page.Edit("Ragdoll", true));
    EXPECT_TRUE(character.IsRagdoll());
    // The key stands it up: the page says so and the console's row follows.
    PressSpace();
    EXPECT_FALSE(character.IsRagdoll());
    EXPECT_FALSE(std::get<bool>(page.Find("Ragdoll")->shown));

    ASSERT_TRUE(page.Edit("MaxSpeed", 50.0f));
    EXPECT_FLOAT_EQ(character.maxSpeed, 12.0f);

    Engine::GameObject* crate = Named("Crate D");
    const glm::vec3 before = crate->GetTransform().Position();
    ASSERT_TRUE(page.Invoke("FlingAll"));
    Frames(15);
    EXPECT_GT(crate->GetTransform().Position().y, before.y + 0.5f);
    ASSERT_TRUE(page.Invoke("ResetBoxes"));
    Frame();
    EXPECT_NEAR(glm::length(crate->GetTransform().Position() - before), 0.0f, 0.05f);

    // Unloading the scene takes its page out of the console.
    app->Scenes().UnloadScene(app->Scenes().LoadedScenes().front());
    Frames(2);
    EXPECT_TRUE(playgroundPages().empty());
}

} // namespace
