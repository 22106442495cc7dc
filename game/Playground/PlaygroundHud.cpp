/*
 * Shows the ragdoll button, fling cooldown and frame time by polling some state and listening for
 * the rest. A click goes to the controller, and the label changes only when the character reports
 * the switch back through RagdollChanged. The ring and the averaged frame time are worked out in
 * Update. Widgets, audio and targets are optional, and each is tested before use.
 */
#include "game/Playground/PlaygroundHud.h"

#include "engine/audio/AudioService.h"
#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/LocalizedText.h"
#include "game/Playground/PlaygroundCharacter.h"
#include "game/Playground/PlaygroundController.h"

#include <fmt/format.h>

#include <algorithm>

namespace Playground
{

// Copies references and colours only; the copy makes its own subscriptions and starts a fresh
// averaging window.
PlaygroundHud::PlaygroundHud(const PlaygroundHud& other)
    : Component(other), controller(other.controller), character(other.character),
      ragdollButton(other.ragdollButton), ragdollLabel(other.ragdollLabel), cooldownRing(other.cooldownRing),
      frameTimeLabel(other.frameTimeLabel), readyColor(other.readyColor), coolingColor(other.coolingColor)
{
}

void PlaygroundHud::Reflect(Engine::FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Engine::Field(visitor, "controller", controller);
    Engine::Field(visitor, "character", character);
    Engine::Field(visitor, "ragdollButton", ragdollButton);
    Engine::Field(visitor, "ragdollLabel", ragdollLabel);
    Engine::Field(visitor, "cooldownRing", cooldownRing);
    Engine::Field(visitor, "frameTimeLabel", frameTimeLabel);
    Engine::Field(visitor, "readyColor", readyColor);
    Engine::Field(visitor, "coolingColor", coolingColor);
}

void PlaygroundHud::Inject(Engine::Injection& injection)
{
    injection.Optional(mAudio);
}

void PlaygroundHud::Awake()
{
    if (mAudio)
        mTapClip = mAudio->LoadClip("Audio/tap");
    if (Engine::Button* button = ragdollButton.Get())
        mClicked = button->onClick.Subscribe([this] { OnButton(); });
    // Placeholder until the first averaging window has filled.
    if (Engine::LocalizedText* label = frameTimeLabel.Get())
        label->SetToken("MS", "--");
}

void PlaygroundHud::Start()
{
    // The character wakes in its own object; by Start it can be listened to.
    if (PlaygroundCharacter* runner = character.Get())
    {
        mRagdollChanged = runner->RagdollChanged.Subscribe([this](bool ragdoll) { ShowRagdoll(ragdoll); });
        // The event reports changes only, so the label's first text is set by hand.
        ShowRagdoll(runner->IsRagdoll());
    }
}

// The label is not touched here: a refused switch then leaves it right, and a switch by key
// updates it too.
void PlaygroundHud::OnButton()
{
    if (mAudio && mTapClip)
        mAudio->PlayOneShot(mTapClip);
    if (PlaygroundController* play = controller.Get())
        play->ToggleRagdoll();
}

void PlaygroundHud::ShowRagdoll(bool ragdoll)
{
    if (Engine::LocalizedText* label = ragdollLabel.Get())
        label->SetKey(ragdoll ? "Playground/GetUp" : "Playground/Fall");
}

void PlaygroundHud::Update()
{
    const Engine::Time& time = GetWorld().GetTime();
    if (Engine::UiImage* ring = cooldownRing.Get())
    {
        const PlaygroundController* play = controller.Get();
        const float left = play ? play->CooldownLeft() : 0.0f;
        const float full = play ? play->flingCooldown : 0.0f;
        // Keeps a zero cooldown out of the division. A missing controller reads as zero and shows
        // the full, ready ring.
        if (left > 0.0f && full > 0.0f)
        {
            // With 0.6 s left of 1.5 s the ring is 0.4 full. The clamp matters when flingCooldown
            // is lowered during a wait, which can push the ratio above 1.
            ring->SetFillAmount(std::clamp(left / full, 0.0f, 1.0f));
            ring->SetColor(coolingColor);
        }
        else
        {
            ring->SetFillAmount(1.0f);
            ring->SetColor(readyColor);
        }
    }

    mWindowSeconds += time.UnscaledDeltaTime();
    ++mWindowFrames;
    if (mWindowSeconds < cFrameTimeWindow)
        return;
    // Total time over frames, so 15 frames in 0.255 s show as 17.0 ms. The count is at least 1
    // here, as this frame was just added.
    mShownMs = 1000.0f * mWindowSeconds / static_cast<float>(mWindowFrames);
    mWindowSeconds = 0.0f;
    mWindowFrames = 0;
    if (Engine::LocalizedText* label = frameTimeLabel.Get())
        label->SetToken("MS", fmt::format("{:.1f}", mShownMs));
}

} // namespace Playground

VL_REGISTER_COMPONENT(Playground::PlaygroundHud);
