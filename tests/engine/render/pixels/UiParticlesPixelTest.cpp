// Particles drawn by an interface canvas in its order: a burst on an element
// shows above the image drawn before it, and only there.

#include "tests/engine/render/pixels/PixelFixture.h"

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiSystem.h"

namespace
{

// Draws a particle burst through an interface canvas over the sample scene and reads the pixels
// back to check where it falls in the drawing order. SetUp registers the UiSystem as an overlay
// pass and makes a canvas; Element hangs rectangles under it, Frames renders, and Screen samples
// the result. The burst is tried after a blue panel, where its red must show, and then before it,
// where the blue must cover it. The registration has to be undone before the base fixture is torn
// down.
class UiParticlesPixelTest : public TestSupport::PixelFixture
{
protected:
    void SetUp() override
    {
        PixelFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is tested here
        // before renderSystem is used.
        if (HasFatalFailure())
            return;
        renderSystem->AddOverlayPass(&ui);
        Engine::GameObject& root = runtime->GetWorld().CreateObject("Canvas");
        root.AddComponent<Engine::RectTransform>();
        canvas = root.AddComponent<Engine::Canvas>();
        root.AddComponent<Engine::CanvasScaler>();
    }
    void TearDown() override
    {
        if (renderSystem)
            renderSystem->RemoveOverlayPass(&ui);
        PixelFixture::TearDown();
    }

    Engine::RectTransform& Element(const char* name, glm::vec2 anchored, glm::vec2 size)
    {
        Engine::GameObject& object = runtime->GetWorld().CreateObject(name, &canvas->Owner().GetTransform());
        auto* rect = object.AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(anchored);
        return *rect;
    }

    // Takes a point with y counted up from the bottom; image rows count from the top, so y = 0
    // reads row height - 1.
    Engine::Color Screen(glm::vec2 p) const
    {
        return frame.PixelAt(static_cast<int>(p.x), frame.height - 1 - static_cast<int>(p.y));
    }

    Engine::UiSystem ui;
    Engine::Canvas* canvas = nullptr;
};

TEST_F(UiParticlesPixelTest, ABurstOnAButtonShowsAboveTheImageBeforeIt)
{
    Engine::RectTransform& panel = Element("panel", {0, 0}, {800, 800});
    panel.Owner().AddComponent<Engine::UiImage>()->SetColor({0, 0, 1, 1});

    Engine::RectTransform& burstRect = Element("burst", {0, 0}, {100, 100});
    Engine::ParticleSettings settings;
    settings.looping = false;
    settings.duration = 1.0f;
    settings.rateOverTime = 0.0f;
    // With rateOverTime at 0 this burst of 12 at time 0 is the one source, and the 10 s lifetime
    // keeps all 12 alive for the count below.
    settings.bursts = {{0.0f, 12, 1, 0.01f}};
    settings.shape = Engine::EParticleShape::Point;
    settings.startSpeed = 0.0f;
    settings.startLifetime = 10.0f;
    settings.startSize = 300.0f; // canvas units
    settings.startColor = Engine::Color(1, 0, 0, 1);
    settings.colorOverLifetimeEnabled = false;
    settings.sizeOverLifetimeEnabled = false;
    auto* system = burstRect.Owner().AddComponent<Engine::ParticleSystem>(settings);
    burstRect.Owner().AddComponent<Engine::UiParticles>();
    EXPECT_TRUE(system->IsDrawnElsewhere());

    Frames(3);
    ASSERT_FALSE(frame.IsEmpty());
    ASSERT_EQ(system->ParticleCount(), 12u);
    const glm::vec2 centre(burstRect.WorldPosition());
    const Engine::Color over = Screen(centre);
    EXPECT_GT(over.r, 0.8f);
    EXPECT_LT(over.b, 0.2f);
    // Past the spot's radius the panel shows unchanged.
    const float outside = 250.0f * canvas->ScaleFactor();
    // The spot, 300 units wide, ends 150 from the centre and the 800-unit panel ends at 400, so
    // 250 lands on bare panel.
    const Engine::Color panelOnly = Screen(centre + glm::vec2(outside, 0.0f));
    EXPECT_LT(panelOnly.r, 0.1f);
    EXPECT_GT(panelOnly.b, 0.9f);

    // Drawn in hierarchy order: moved before the panel, the panel covers it.
    burstRect.GetTransform().SetSiblingIndex(0);
    Frames(2);
    EXPECT_LT(Screen(centre).r, 0.1f);
    EXPECT_GT(Screen(centre).b, 0.9f);
}

} // namespace
