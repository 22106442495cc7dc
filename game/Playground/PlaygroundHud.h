#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

#include <memory>

namespace Engine
{
class AudioService;
class Button;
class LocalizedText;
class UiImage;
} // namespace Engine

namespace Playground
{

class PlaygroundCharacter;
class PlaygroundController;

// The playground's overlay: the ragdoll button (a tap sound, then the
// controller's switch; its label says what the next tap does), the fling
// cooldown as a ring that drains while the next fling waits, and the frame
// time, averaged over a quarter second so the label stays readable.
class PlaygroundHud final : public Engine::Component
{
    VL_COMPONENT(PlaygroundHud)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;
    static constexpr float cFrameTimeWindow = 0.25f; // seconds

    Engine::Ref<PlaygroundController> controller;
    Engine::Ref<PlaygroundCharacter> character;
    Engine::Ref<Engine::Button> ragdollButton;
    Engine::Ref<Engine::LocalizedText> ragdollLabel;
    Engine::Ref<Engine::UiImage> cooldownRing;
    Engine::Ref<Engine::LocalizedText> frameTimeLabel;
    glm::vec4 readyColor{0.45f, 0.95f, 0.45f, 1.0f};
    glm::vec4 coolingColor{1.0f, 0.78f, 0.2f, 1.0f};

    PlaygroundHud() = default;
    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // The frame time the label shows, in milliseconds.
    float ShownFrameMs() const { return mShownMs; }

protected:
    PlaygroundHud(const PlaygroundHud& other);
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnButton();
    void ShowRagdoll(bool ragdoll);

    std::shared_ptr<Engine::AudioService> mAudio;
    Engine::AudioClipPtr mTapClip;
    Engine::ScopedConnection mClicked;
    Engine::ScopedConnection mRagdollChanged;
    float mWindowSeconds = 0.0f;
    int mWindowFrames = 0;
    float mShownMs = 0.0f;
};

} // namespace Playground
