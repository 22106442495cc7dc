/*
 * Checks the geometry that UI graphics produce and how a canvas gathers it into draw batches. Fill
 * and nine-slice tests take an image's mesh directly through MeshOf, while the batching, mask and
 * text tests call Rebuild on the canvas and inspect its DrawData. A change to an element is
 * followed by another Rebuild before the draw data is read again. Coordinates are relative to the
 * centre of the element or canvas, so a 400 wide bar runs from -200 to 200.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <cmath>

namespace
{

class GraphicsTest : public UiTest::UiFixture
{
protected:
    Engine::UiImage& MakeImage(const std::string& name, glm::vec2 size, Engine::GameObject* parent = nullptr)
    {
        return Add<Engine::UiImage>(Element(name, parent, size));
    }
    // Builds the mesh against the image's own rect with a default context, so no canvas rebuild is
    // involved. The tests call it again after changing the image.
    const Engine::UiMesh& MeshOf(Engine::UiImage& image)
    {
        return image.Mesh(image.Rect()->Rect(), Engine::UiMeshContext{});
    }
};

struct RadialCase
{
    // Index into cStart below, which places 0 at the bottom, 1 at the right, 2 at the top and 3 at
    // the left.
    int origin;
    bool clockwise;
    // Fraction of a full turn, so 0.25 sweeps 90 degrees.
    float amount;
    glm::vec2 size;
};

// Whether a point of the rect is inside the fill by the definition: its
// angle in the rect mapped to a square, measured from the origin's
// direction along the sweep, is below amount x 360 degrees.
bool InsideByAngle(glm::vec2 p, glm::vec2 size, const RadialCase& c)
{
    // Maps the rect to a square from -1 to 1, so its corners lie on the 45 degree diagonals even
    // for a 300 x 150 image.
    const glm::vec2 n = p / (size * 0.5f);
    static const float cStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    float angle = std::atan2(n.y, n.x) * 180.0f / 3.14159265f - cStart[c.origin];
    // atan2 grows counter-clockwise, so a clockwise sweep measures the negated angle. For origin
    // 2, a point on the right has 0 - 90 = -90, which becomes 90 degrees into the sweep.
    if (c.clockwise)
        angle = -angle;
    // The angle can be as low as -360 here. Adding two turns keeps the fmod argument positive, so
    // the result lies in 0..360.
    angle = std::fmod(angle + 720.0f, 360.0f);
    return angle < c.amount * 360.0f;
}

TEST_F(GraphicsTest, RadialFillCoversExactlyItsSweep)
{
    const RadialCase cases[] = {
        {2, true, 0.25f, {200, 200}},  {2, true, 0.6f, {200, 200}},  {0, false, 0.3f, {200, 200}},
        {1, true, 0.875f, {300, 150}}, {3, false, 0.5f, {120, 240}}, {2, true, 0.05f, {200, 200}},
    };
    for (const RadialCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << " amount " << c.amount);
        Engine::UiImage& ring = MakeImage("ring", c.size);
        ring.SetType(Engine::EImageType::Filled);
        ring.SetFillMethod(Engine::EFillMethod::Radial360);
        ring.SetFillOrigin(c.origin);
        ring.SetFillClockwise(c.clockwise);
        ring.SetFillAmount(c.amount);
        const Engine::UiMesh& mesh = MeshOf(ring);
        int wrong = 0, samples = 0;
        // The half-step offset keeps the samples inside the rect instead of on its border, where
        // coverage is ambiguous.
        for (float y = -c.size.y / 2 + 1.5f; y < c.size.y / 2; y += 3.0f)
            for (float x = -c.size.x / 2 + 1.5f; x < c.size.x / 2; x += 3.0f)
            {
                const glm::vec2 p{x, y};
                // Leave out points right on the sweep's edges.
                const glm::vec2 n = p / (c.size * 0.5f);
                // The edges of the sweep meet at the centre, where a small rounding difference
                // changes the angle a lot. Points near the edges further out are still sampled,
                // and the tolerance below allows for those.
                if (glm::length(n) < 0.05f)
                    continue;
                ++samples;
                wrong += mesh.Covers(p) != InsideByAngle(p, c.size, c) ? 1 : 0;
            }
        // A 200 x 200 image gives about 4480 samples, so fewer than 25 of them may disagree.
        EXPECT_LT(wrong, samples / 200 + 3);
        world.Destroy(ring.Owner());
        // Destroy is deferred, so the flush is what removes this ring before the next case creates
        // its own.
        world.FlushDestroyed();
    }
}

TEST_F(GraphicsTest, FillAmountEndsAndLinearFills)
{
    Engine::UiImage& bar = MakeImage("bar", {400, 40});
    bar.SetType(Engine::EImageType::Filled);
    bar.SetFillMethod(Engine::EFillMethod::Horizontal);
    bar.SetFillAmount(0.25f);
    // A quarter of the 400 wide bar is 100 units. Filling from the left covers x from -200 to
    // -100, which contains the point tested next.
    EXPECT_FLOAT_EQ(MeshOf(bar).Area(), 100 * 40);
    EXPECT_TRUE(MeshOf(bar).Covers({-150, 0}));
    bar.SetFillOrigin(1); // from the right
    EXPECT_TRUE(MeshOf(bar).Covers({150, 0}));
    EXPECT_FALSE(MeshOf(bar).Covers({-150, 0}));
    bar.SetFillAmount(1.7f); // clamped
    EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f);
    bar.SetFillMethod(Engine::EFillMethod::Radial360);
    // At a full amount the radial sweep has to cover the whole rect, corners included.
    EXPECT_FLOAT_EQ(MeshOf(bar).Area(), 400 * 40);
    bar.SetFillAmount(0.0f);
    // An empty fill yields no geometry at all rather than triangles without area.
    EXPECT_TRUE(MeshOf(bar).Empty());

    // done / total with total 0 gives no number: an empty bar, no NaN vertex.
    for (const Engine::EFillMethod method :
         {Engine::EFillMethod::Horizontal, Engine::EFillMethod::Vertical, Engine::EFillMethod::Radial360})
    {
        bar.SetFillMethod(method);
        for (const float amount : {std::nanf(""), -INFINITY})
        {
            // Puts a valid amount in first. Otherwise a call that was ignored would go unnoticed,
            // because the previous pass had already left the amount at 0.
            bar.SetFillAmount(0.5f);
            bar.SetFillAmount(amount);
            EXPECT_FLOAT_EQ(bar.FillAmount(), 0.0f) << amount;
            EXPECT_TRUE(MeshOf(bar).Empty()) << amount;
        }
        bar.SetFillAmount(INFINITY);
        EXPECT_FLOAT_EQ(bar.FillAmount(), 1.0f);
    }
}

TEST_F(GraphicsTest, NineSliceKeepsCornersAndStretchesTheMiddle)
{
    // The atlas is larger than the sprite, so texture coordinates have to be divided by 64 and not
    // by the sprite's 60.
    auto atlas = std::make_shared<Engine::UiTexture>("atlas", 64, 64, Engine::EUiTextureFormat::Rgba8);
    auto panel = std::make_shared<Engine::Sprite>("panel", atlas, Engine::UiRect{{0, 0}, {60, 60}},
                                                  glm::vec4(20, 20, 20, 20));
    Engine::UiImage& image = MakeImage("panel", {300, 100});
    image.SetSprite(panel);
    image.SetType(Engine::EImageType::Sliced);
    const Engine::UiMesh& mesh = MeshOf(image);
    // The nine cells have four vertices each and share none, although neighbours meet at the same
    // positions.
    EXPECT_EQ(mesh.vertices.size(), 9u * 4u);
    EXPECT_FLOAT_EQ(mesh.Area(), 300 * 100);
    // The bottom-left corner cell is the sprite's 20x20 corner, unstretched.
    EXPECT_EQ(mesh.vertices[0].position, glm::vec3(-150, -50, 0));
    // Vertex 2 is the corner opposite vertex 0 in the first cell: -150 + 20 and -50 + 20.
    EXPECT_EQ(mesh.vertices[2].position, glm::vec3(-130, -30, 0));
    EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, 20.0f / 64.0f);
}

TEST_F(GraphicsTest, BatchesFollowDrawOrderAndAreReusedWhenNothingChanged)
{
    auto atlas = std::make_shared<Engine::UiTexture>("atlas", 8, 8, Engine::EUiTextureFormat::Rgba8);
    auto icon = std::make_shared<Engine::Sprite>("icon", atlas, Engine::UiRect{{0, 0}, {8, 8}});
    // The four images are not moved apart, so draw order has to hold: a and b share the atlas
    // batch, c needs the white texture, and d starts an atlas batch again.
    MakeImage("a", {10, 10}).SetSprite(icon);
    MakeImage("b", {10, 10}).SetSprite(icon);
    Engine::UiImage& plain = MakeImage("c", {10, 10}); // white texture: a new batch
    MakeImage("d", {10, 10}).SetSprite(icon);
    canvas->Rebuild();
    const Engine::UiCanvasDraw& draw = canvas->DrawData();
    ASSERT_EQ(draw.batches.size(), 3u);
    EXPECT_EQ(draw.batches[0].texture, atlas.get());
    // Two images at one quad each, with six indices per quad.
    EXPECT_EQ(draw.batches[0].indexCount, 12u);
    EXPECT_EQ(draw.batches[1].texture, Engine::UiTexture::White().get());
    // Copied because draw refers to the canvas's live data, which later rebuilds change.
    const std::uint64_t version = draw.version;

    canvas->Rebuild();
    EXPECT_EQ(canvas->DrawData().version, version); // idle frame: same batches

    plain.SetAlpha(0.5f);
    canvas->Rebuild();
    EXPECT_NE(canvas->DrawData().version, version);
    // a and b take vertices 0 to 7, so index 8 is the first vertex of c.
    EXPECT_FLOAT_EQ(canvas->DrawData().mesh.vertices[8].color.a, 0.5f);

    // A group's alpha multiplies, and a fully faded graphic leaves the batch.
    auto& group = *plain.Owner().AddComponent<Engine::CanvasGroup>();
    group.alpha = 0.0f;
    canvas->Rebuild();
    ASSERT_EQ(canvas->DrawData().batches.size(), 1u); // a, b, d share the atlas again
    // With c gone nothing separates the atlas images: three quads of six indices make 18.
    EXPECT_EQ(canvas->DrawData().batches[0].indexCount, 18u);
}

// Elements of one texture draw together when nothing between them in the
// draw order overlaps: fewer draws, the same image. Overlapping ones keep
// their order.
TEST_F(GraphicsTest, NonOverlappingElementsShareABatchAcrossOtherTextures)
{
    auto atlas = std::make_shared<Engine::UiTexture>("atlas", 8, 8, Engine::EUiTextureFormat::Rgba8);
    auto icon = std::make_shared<Engine::Sprite>("icon", atlas, Engine::UiRect{{0, 0}, {8, 8}});
    Engine::UiImage& a = MakeImage("a", {10, 10});
    Engine::UiImage& white = MakeImage("white", {10, 10});
    Engine::UiImage& b = MakeImage("b", {10, 10});
    a.SetSprite(icon);
    b.SetSprite(icon);
    // The images are 10 wide and 40 apart, so none overlap. That lets b join the batch of a
    // although the white image comes between them in draw order.
    a.Rect()->SetAnchoredPosition({-40, 0});
    white.Rect()->SetAnchoredPosition({0, 0});
    b.Rect()->SetAnchoredPosition({40, 0});
    canvas->Rebuild();
    ASSERT_EQ(canvas->DrawData().batches.size(), 2u);
    EXPECT_EQ(canvas->DrawData().batches[0].texture, atlas.get());
    EXPECT_EQ(canvas->DrawData().batches[0].indexCount, 12u);
    EXPECT_EQ(canvas->DrawData().batches[1].texture, Engine::UiTexture::White().get());

    // b over the white one: it must stay drawn after it.
    b.Rect()->SetAnchoredPosition({5, 0});
    canvas->Rebuild();
    ASSERT_EQ(canvas->DrawData().batches.size(), 3u);
    EXPECT_EQ(canvas->DrawData().batches[1].texture, Engine::UiTexture::White().get());
    EXPECT_EQ(canvas->DrawData().batches[2].texture, atlas.get());
}

TEST_F(GraphicsTest, MasksCutGeometryAtTheirEdge)
{
    Engine::RectTransform& view = Element("view", nullptr, {100, 100});
    // Being invisible, this graphic adds no geometry, so the area measured below belongs to the
    // item alone.
    Add<Engine::UiImage>(view).SetAlpha(0.0f); // the viewport's own (invisible) graphic
    Add<Engine::RectMask>(view);
    Engine::UiImage& item = MakeImage("item", {100, 100}, &view.Owner());
    // The item spans x from 0 to 100 and the view ends at 50, which leaves a piece of 50 x 100.
    item.Rect()->SetAnchoredPosition({50, 0}); // half outside on the right
    canvas->Rebuild();
    const Engine::UiMesh& mesh = canvas->DrawData().mesh;
    EXPECT_NEAR(mesh.Area(), 50 * 100, 1.0f);
    for (const auto& v : mesh.vertices)
        EXPECT_LE(v.position.x, 50.0f + 1e-3f);
}

TEST_F(GraphicsTest, LabelGlyphsBecomeQuadsWithTheirColours)
{
    // The glyph checks need a real font, so the test is skipped where no default one can be
    // loaded.
    if (!Engine::Font::Default())
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    Engine::RectTransform& rect = Element("label", nullptr, {600, 100});
    auto& label = Add<Engine::Text>(rect);
    label.SetText("<color=#fffd6e>3</color>/10");
    label.SetColor({1, 1, 1, 1});
    canvas->Rebuild();
    const Engine::UiCanvasDraw& draw = canvas->DrawData();
    ASSERT_EQ(draw.batches.size(), 1u);
    EXPECT_EQ(draw.batches[0].texture, &label.GetFont()->Atlas().Texture());
    // Four visible characters, "3/10", with four vertices each; the colour tags produce no quads.
    ASSERT_EQ(draw.mesh.vertices.size(), 4u * 4u);
    // The blue part of the tag is hexadecimal 6e, which is 110.
    EXPECT_NEAR(draw.mesh.vertices[0].color.b, 110.0f / 255.0f, 1e-5f); // "3" in the tag's colour
    EXPECT_FLOAT_EQ(draw.mesh.vertices[4].color.b, 1.0f);               // "/" in the label's

    // A fade changes only the tint, not the glyphs.
    const std::uint32_t geometry = label.GeometryVersion();
    label.SetAlpha(0.25f);
    // The version is read before the rebuild, so this shows that setting the alpha does not by
    // itself mark the glyph geometry as changed.
    EXPECT_EQ(label.GeometryVersion(), geometry);
    canvas->Rebuild();
    EXPECT_FLOAT_EQ(canvas->DrawData().mesh.vertices[4].color.a, 0.25f);

    // Outline and shadow add copies under the glyphs; effects move one.
    label.SetText("关卡");
    label.SetOutline(true);
    label.SetShadow(true);
    canvas->Rebuild();
    // Two glyphs of four vertices in ten layers: the glyphs themselves and nine copies for the
    // outline and shadow.
    EXPECT_EQ(canvas->DrawData().mesh.vertices.size(), 2u * 4u * 10u);
    // A layer holds 8 vertices, so 9 * 8 skips the nine copies drawn underneath and lands on the
    // first vertex of the first glyph. The position is copied because the next rebuild rewrites
    // the mesh.
    const glm::vec3 before = canvas->DrawData().mesh.vertices[9 * 8].position;
    label.SetCharacterOffset(0, {0, 12});
    canvas->Rebuild();
    EXPECT_FLOAT_EQ(canvas->DrawData().mesh.vertices[9 * 8].position.y, before.y + 12); // canvas units
}

} // namespace
