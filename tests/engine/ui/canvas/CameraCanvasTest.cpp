#include "../UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/canvas/EventSystem.h"
#include "engine/ui/canvas/RectTransformUtility.h"
#include "engine/ui/canvas/UiImage.h"

namespace
{

using UiTest::ExpectNear;

// A canvas in front of a perspective camera, and a world-space sign.
class CameraCanvasTest : public UiTest::UiFixture
{
protected:
    Engine::Camera* camera = nullptr;
    Engine::EventSystem* events = nullptr;

    void SetUp() override
    {
        UiFixture::SetUp();
        Engine::GameObject& eye = world.CreateObject("UI Camera");
        eye.GetTransform().SetPosition({10, 5, -20});
        camera = eye.AddComponent<Engine::Camera>();
        camera->SetTargetSize({540, 960});
        canvas->renderMode = Engine::ERenderMode::ScreenSpaceCamera;
        canvas->worldCamera = Engine::Ref<Engine::Camera>(camera);
        canvas->planeDistance = 50.0f;
        SetScreen({540, 960});
        events = world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
    }
};

TEST_F(CameraCanvasTest, TheCanvasFillsTheViewAndPointsConvertBothWays)
{
    // The canvas's corners land on the screen's corners.
    glm::vec3 corners[4];
    canvas->Rect().GetWorldCorners(corners);
    ExpectNear(glm::vec2(camera->WorldToScreenPoint(corners[0])), {0, 0}, 0.05f);
    ExpectNear(glm::vec2(camera->WorldToScreenPoint(corners[2])), {540, 960}, 0.05f);
    EXPECT_NEAR(camera->WorldToScreenPoint(corners[0]).z, 50.0f, 1e-3f);

    // An element 200 units right of the centre is 100 pixels right (scale 0.5).
    Engine::RectTransform& coin = Element("coin");
    coin.SetAnchoredPosition({200, 0});
    Add<Engine::UiImage>(coin);
    ExpectNear(canvas->WorldToScreenPoint(coin.WorldPosition()), {270 + 100, 480}, 0.05f);
    glm::vec2 local;
    ASSERT_TRUE(canvas->ScreenToCanvasPoint({370, 480}, local));
    ExpectNear(local, {200, 0}, 0.05f);

    // Touches go through the camera too.
    EXPECT_EQ(events->Raycast({370, 480})->Name(), "coin");
    EXPECT_FALSE(events->Raycast({270, 480}).IsValid());

    // The native-ad rectangle of an element is where it shows on screen.
    Engine::ScreenProjection projection;
    ASSERT_TRUE(canvas->Projection(projection));
    const Engine::UiRect onScreen = Engine::RectTransformUtility::ScreenRect(coin, &projection);
    ExpectNear(onScreen.Min(), {370 - 25, 480 - 25}, 0.05f);
    ExpectNear(onScreen.size, {50, 50}, 0.05f);
}

TEST_F(CameraCanvasTest, WithoutACameraItBehavesAsAnOverlay)
{
    canvas->worldCamera.Reset();
    SetScreen({540, 960});
    Engine::RectTransform& coin = Element("coin");
    coin.SetAnchoredPosition({200, 0});
    ExpectNear(glm::vec2(coin.WorldPosition()), {370, 480});
    Engine::ScreenProjection projection;
    EXPECT_FALSE(canvas->Projection(projection));
}

} // namespace
