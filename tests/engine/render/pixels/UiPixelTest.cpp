// The interface drawn by the GL renderer over the sample scene: a Chinese
// label and a radial fill, read back from the frame.

#include "tests/engine/render/pixels/PixelFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/Text.h"

namespace
{

// Renders interface elements over the sample scene and judges them by the pixels and draw
// statistics of the finished frame. SetUp registers the UiSystem as an overlay and builds a
// canvas, Element adds rectangles to it, and the tests sample the frame with Screen for overlay
// points or At for points in the world. Text, radial fills, the reuse of geometry between frames
// and the depth order of a canvas in the world are covered. Changes to an element show in the
// pixels after Frames has run again.
class UiPixelTest : public TestSupport::PixelFixture
{
protected:
    void SetUp() override
    {
        PixelFixture::SetUp();
        // An ASSERT that fails in the base SetUp does not stop this one, and renderSystem may not
        // exist then.
        if (HasFatalFailure())
            return;
        renderSystem->AddOverlayPass(&ui);
        Engine::World& world = runtime->GetWorld();
        Engine::GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<Engine::RectTransform>();
        canvas = root.AddComponent<Engine::Canvas>();
        root.AddComponent<Engine::CanvasScaler>(); // 1080x1920 reference, scaled by the smaller side
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp failed, so renderSystem can be null here. The pass is the
        // address of a fixture member and is taken back before the base tears the renderer down.
        if (renderSystem)
            renderSystem->RemoveOverlayPass(&ui);
        PixelFixture::TearDown();
    }

    // The element becomes a child of the canvas, so size and position are in canvas units and
    // ScaleFactor turns them into pixels. Elements made later are drawn above earlier ones.
    Engine::RectTransform& Element(const char* name, glm::vec2 anchored, glm::vec2 size)
    {
        Engine::GameObject& object = runtime->GetWorld().CreateObject(name, &canvas->Owner().GetTransform());
        auto* rect = object.AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(anchored);
        return *rect;
    }

    // The frame's pixel at a screen point (origin bottom-left).
    Engine::Color Screen(glm::vec2 p) const
    {
        return frame.PixelAt(static_cast<int>(p.x), frame.height - 1 - static_cast<int>(p.y));
    }

    Engine::UiSystem ui;
    Engine::Canvas* canvas = nullptr;
};

TEST_F(UiPixelTest, ChineseLabelShowsEveryGlyph)
{
    if (!Engine::Font::Default())
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    // A black panel under the label so ink is easy to tell from the scene.
    Engine::RectTransform& panelRect = Element("panel", {0, 400}, {1000, 200});
    panelRect.Owner().AddComponent<Engine::UiImage>()->SetColor({0, 0, 0, 1});
    Engine::RectTransform& labelRect = Element("label", {0, 400}, {1000, 200});
    auto* label = labelRect.Owner().AddComponent<Engine::Text>();
    label->SetText("正在加载中......(42%)");
    label->SetFontSize(64);
    label->SetAlignment(Engine::ETextAnchor::MiddleCenter);
    label->SetColor({1, 1, 1, 1});
    Frames(3);
    ASSERT_FALSE(frame.IsEmpty());

    const Engine::TextLayout& layout = label->Layout();
    // Five Chinese characters, six dots and the five characters of "(42%)" make 16. The count is
    // asserted first because the ink check below compares with the same number.
    ASSERT_EQ(layout.VisibleCount(), 16u);
    // Every glyph's box on screen holds bright pixels, and the panel
    // between the lines of text stays dark.
    const glm::mat4& toWorld = labelRect.GetTransform().LocalToWorld();
    int glyphsWithInk = 0;
    for (const Engine::TextCharacter& c : layout.Characters())
    {
        // Glyph quads are in the label's own space. On this overlay canvas world positions serve
        // as screen pixels, so the transformed corners can go straight to Screen.
        const glm::vec2 lo(toWorld * glm::vec4(c.quad.Min(), 0, 1));
        const glm::vec2 hi(toWorld * glm::vec4(c.quad.Max(), 0, 1));
        int bright = 0;
        // Both ends are included, so even a glyph less than a pixel wide, such as a dot, has at
        // least one pixel tested.
        for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x)
                bright += Luminance(Screen({x, y})) > 0.6f ? 1 : 0;
        // One bright pixel is enough for a glyph to count; the test asks whether it was drawn, not
        // how well.
        glyphsWithInk += bright > 0 ? 1 : 0;
    }
    EXPECT_EQ(glyphsWithInk, 16);
    // The panel reaches 500 units sideways and 100 down from its centre, so (-490, -90) is 10
    // units inside the bottom-left corner, away from the centred text.
    const glm::vec2 panelCorner(panelRect.GetTransform().TransformPoint({-490, -90, 0}));
    EXPECT_LT(Luminance(Screen(panelCorner)), 0.05f);
    EXPECT_GT(renderer->Stats().drawCalls, 0);
}

TEST_F(UiPixelTest, RadialFillCoversItsQuarterOnly)
{
    Engine::RectTransform& ringRect = Element("ring", {0, -300}, {400, 400});
    auto* ring = ringRect.Owner().AddComponent<Engine::UiImage>();
    ring->SetColor({1, 0, 0, 1});
    ring->SetType(Engine::EImageType::Filled);
    ring->SetFillMethod(Engine::EFillMethod::Radial360);
    ring->SetFillOrigin(static_cast<int>(Engine::EFillOrigin::Top));
    ring->SetFillAmount(0.25f); // clockwise from the top: the top-right quarter
    Frames(2);
    ASSERT_FALSE(frame.IsEmpty());
    const glm::vec2 centre(ringRect.WorldPosition());
    const float q = 100.0f * canvas->ScaleFactor(); // half a quarter, in pixels
    const Engine::Color topRight = Screen(centre + glm::vec2(q, q));
    EXPECT_GT(topRight.r, 0.9f);
    EXPECT_LT(topRight.g, 0.1f);
    // The scene shows through the unfilled quarters and may be bright itself, so red is compared
    // with green: a white or grey background gives a difference near 0, the ring's pure red gives
    // 1.
    for (glm::vec2 away : {glm::vec2(-q, q), glm::vec2(-q, -q), glm::vec2(q, -q)})
        EXPECT_LT(Screen(centre + away).r - Screen(centre + away).g, 0.5f) << away.x << "," << away.y;

    ring->SetFillAmount(0.75f); // now three quarters; the bottom-left stays empty
    Frames(1);
    // Clockwise from the top, 0.75 spans 270 degrees: top-right, bottom-right, then bottom-left.
    // The quarter left unfilled is the top-left one, sampled at (-q, q).
    EXPECT_GT(Screen(centre + glm::vec2(q, -q)).r, 0.9f);
    EXPECT_GT(Screen(centre + glm::vec2(-q, -q)).r - Screen(centre + glm::vec2(-q, -q)).g, 0.9f);
    EXPECT_LT(Screen(centre + glm::vec2(-q, q)).r - Screen(centre + glm::vec2(-q, q)).g, 0.5f);
}

// The GPU keeps each canvas's geometry: a still interface sends none, a
// changed one sends its own, and a copied canvas never draws the
// original's cached geometry in place of its own.
TEST_F(UiPixelTest, CanvasGeometryIsSentOnlyWhenItChanged)
{
    Engine::RectTransform& leftRect = Element("left", {-250, 0}, {300, 300});
    auto* left = leftRect.Owner().AddComponent<Engine::UiImage>();
    left->SetColor({1, 0, 0, 1});
    Frames(3);
    ASSERT_FALSE(frame.IsEmpty());
    const glm::vec2 leftCentre(leftRect.WorldPosition());
    EXPECT_GT(Screen(leftCentre).r, 0.9f);
    // The first of the three frames has to send the new geometry; by the third nothing has
    // changed, so its count must be 0.
    EXPECT_EQ(renderer->Stats().uiMeshUploads, 0) << "nothing changed in the last frame";

    left->SetColor({0, 0, 1, 1});
    Frames(1);
    EXPECT_GT(Screen(leftCentre).b, 0.9f);
    EXPECT_LT(Screen(leftCentre).r, 0.1f);
    // A colour change alters the canvas's geometry, so the canvas is sent again, once, in the
    // single frame that was run.
    EXPECT_EQ(renderer->Stats().uiMeshUploads, 1);

    // A second canvas copied from the first, its image moved and recoloured.
    Engine::GameObject* copy = runtime->GetWorld().Instantiate(canvas->Owner());
    ASSERT_NE(copy, nullptr);
    Engine::UiImage* copied = copy->GetComponentInChildren<Engine::UiImage>();
    ASSERT_NE(copied, nullptr);
    copied->SetColor({0, 1, 0, 1});
    // The copy keeps the original's position of -250 until moved. At +250 the two 300-unit images
    // leave a gap of 200 units, so neither centre can be covered by the other image.
    copied->Owner().GetComponent<Engine::RectTransform>()->SetAnchoredPosition({250, 0});
    Frames(2);
    const glm::vec2 rightCentre(copied->Owner().GetComponent<Engine::RectTransform>()->WorldPosition());
    EXPECT_GT(Screen(rightCentre).g, 0.9f);
    EXPECT_GT(Screen(leftCentre).b, 0.9f) << "the original still draws its own image";
    // The copy's first upload belongs to the two frames before; this further frame shows that two
    // still canvases send nothing.
    Frames(1);
    EXPECT_EQ(renderer->Stats().uiMeshUploads, 0);
}

} // namespace

namespace
{

// Checks that a canvas placed in the world is depth-tested against the scene's meshes rather than
// laid over them like the overlay canvas.
TEST_F(UiPixelTest, WorldCanvasIsHiddenBehindNearerGeometry)
{
    Engine::World& world = runtime->GetWorld();
    Engine::Camera& camera = *scene.camera;
    const glm::vec3 eye = camera.GetTransform().Position();
    const glm::vec3 forward = camera.GetTransform().Forward();

    // A green sign 6 m ahead, 100 units = 1 m, and a box 3 m ahead covering its left half.
    Engine::GameObject& signRoot = world.CreateObject("Sign");
    auto* signRect = signRoot.AddComponent<Engine::RectTransform>();
    signRect->SetSizeDelta({300, 300});
    auto* sign = signRoot.AddComponent<Engine::Canvas>();
    sign->renderMode = Engine::ERenderMode::WorldSpace;
    sign->worldCamera = Engine::Ref<Engine::Camera>(&camera);
    signRoot.GetTransform().SetPosition(eye + forward * 6.0f);
    signRoot.GetTransform().SetRotation(camera.GetTransform().Rotation());
    // The scale of 0.01 turns the 300-unit square into one 3 m wide, 1.5 m to either side of the
    // view axis.
    signRoot.GetTransform().SetLocalScale(glm::vec3(0.01f));
    Engine::GameObject& face = world.CreateObject("Face", &signRoot.GetTransform());
    auto* faceRect = face.AddComponent<Engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the face over the whole sign, so
    // the green fills all of it.
    faceRect->SetAnchors({0, 0}, {1, 1});
    faceRect->SetSizeDelta({0, 0});
    face.AddComponent<Engine::UiImage>()->SetColor({0, 1, 0, 1});

    Engine::GameObject& box = world.CreateObject("Box");
    box.AddComponent<Engine::MeshFilter>(Engine::Primitives::Box({1.0f, 3.0f, 0.2f}));
    auto material = std::make_shared<Engine::Material>("Blocker");
    material->SetColor(Engine::Color(0.1f, 0.1f, 0.8f));
    box.AddComponent<Engine::MeshRenderer>()->SetSharedMaterials({material});
    box.GetTransform().SetRotation(camera.GetTransform().Rotation());
    // The box is 1 m wide and moved 0.5 m left, so it covers -1 to 0 at 3 m. Seen from the eye
    // that is -2 to 0 at 6 m, which hides the sign's left half, -1.5 to 0, and leaves the right
    // half clear.
    box.GetTransform().SetPosition(eye + forward * 3.0f - camera.GetTransform().Right() * 0.5f);
    Frames(2);
    ASSERT_FALSE(frame.IsEmpty());

    // 0.75 m is the middle of either half of the sign, far from the box's edge at the centre and
    // from the sign's own border.
    const glm::vec3 rightHalf = eye + forward * 6.0f + camera.GetTransform().Right() * 0.75f;
    const glm::vec3 leftHalf = eye + forward * 6.0f - camera.GetTransform().Right() * 0.75f;
    const Engine::Color shown = At(rightHalf);
    const Engine::Color hidden = At(leftHalf);
    EXPECT_GT(shown.g, 0.9f);
    EXPECT_LT(shown.r + shown.b, 0.2f);
    EXPECT_LT(hidden.g, 0.5f) << "the box is nearer and must hide the sign";
}

} // namespace
