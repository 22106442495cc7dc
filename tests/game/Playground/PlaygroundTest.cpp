#include "engine/debug/DebugConsole.h"
#include "engine/debug/DebugPage.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/Playground/Flingable.h"
#include "game/Playground/LaserTurret.h"
#include "game/Playground/PlaygroundCharacter.h"
#include "tests/game/Playground/PlaygroundFixture.h"

#include <gtest/gtest.h>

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

TEST_F(PlaygroundTest, SpaceDropsTheCharacterAsARagdollAndStandsItUpAgain)
{
    PlaygroundCharacter& character = Find<PlaygroundCharacter>();
    auto* body = character.Owner().GetComponent<Engine::Rigidbody>();
    auto* capsule = character.Owner().GetComponent<Engine::CapsuleCollider>();
    // Running, so the ragdoll carries the momentum away.
    input->SetKey(Engine::EKey::Up, true);
    Frames(40);
    const glm::vec3 running = character.GetTransform().Position();

    PressSpace();
    ASSERT_TRUE(character.IsRagdoll());
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_FALSE(capsule->IsEnabled());
    EXPECT_FALSE(character.model->ActiveSelf());
    Engine::GameObject* limbs = Named("Player (Ragdoll)");
    ASSERT_NE(limbs, nullptr);
    EXPECT_EQ(limbs->GetTransform().ChildCount(), 11u);
    // Steering does nothing to a ragdoll; it falls to the ground ahead.
    Frames(120);
    input->SetKey(Engine::EKey::Up, false);
    const glm::vec3 pelvis = character.FocusPoint();
    EXPECT_LT(pelvis.y, 0.6f);
    EXPECT_GT(pelvis.z, running.z);

    PressSpace();
    EXPECT_FALSE(character.IsRagdoll());
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_TRUE(capsule->IsEnabled());
    EXPECT_TRUE(character.model->ActiveSelf());
    Frames(2);
    EXPECT_EQ(Named("Player (Ragdoll)"), nullptr);
    // Standing where the pelvis lay, feet on the ground.
    const glm::vec3 standing = character.GetTransform().Position();
    EXPECT_NEAR(standing.x, pelvis.x, 0.3f);
    EXPECT_NEAR(standing.z, pelvis.z, 0.3f);
    Frames(30);
    EXPECT_NEAR(character.GetTransform().Position().y, 0.0f, 0.05f);
    EXPECT_GT(character.GetTransform().Up().y, 0.99f);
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
    ASSERT_EQ(console.Pages().size(), 1u);
    Engine::DebugPage& page = *console.Pages().front();
    EXPECT_EQ(page.Title(), "Playground");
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
    EXPECT_TRUE(console.Pages().empty());
}

} // namespace
