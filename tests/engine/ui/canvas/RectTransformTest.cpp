/*
 * Checks how anchors, pivot, size delta and anchored position turn into world corners, and how
 * they are recomputed when something else changes. Elements are placed in canvas units and read
 * back in world units, which on these overlay canvases are screen pixels, so the expected numbers
 * contain the canvas scale. After the table of static placements, the tests change the screen, the
 * parent's size, the transform and the parent itself. Several read the result both before and
 * after a layout pass, since the two must agree.
 */
#include "../UiFixture.h"

#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"

namespace
{

using UiTest::ExpectNear;

class RectTransformTest : public UiTest::UiFixture
{
};

// One placement and its result. The anchors are fractions of the parent, the pivot is a fraction
// of the rect itself, and the anchored position and size delta are in canvas units.
struct AnchorCase
{
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    glm::ivec2 screen;
    // Expected world (= screen pixel) corners: bottom-left and top-right.
    glm::vec2 worldMin, worldMax;
};

TEST_F(RectTransformTest, AnchorsAndPivotPlaceTheRectOnTwoScreens)
{
    // 540x960 gives scale 0.5 (canvas 1080x1920); 1080x2400 gives scale 1
    // with a 1080x2400 canvas, as a taller phone.
    const AnchorCase cases[] = {
        {"centre point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {540, 960},
         {220, 455},
         {320, 505}},
        {"centre point tall",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {1080, 2400},
         {440, 1150},
         {640, 1250}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {40, -60},
         {300, 120},
         {540, 960},
         {20, 870},
         {170, 930}},
        {"top-left corner tall",
         {0, 1},
         {0, 1},
         {0, 1},
         {40, -60},
         {300, 120},
         {1080, 2400},
         {40, 2220},
         {340, 2340}},
        {"full stretch with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -200},
         {540, 960},
         {25, 50},
         {515, 910}},
        {"full stretch tall",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -200},
         {1080, 2400},
         {50, 100},
         {1030, 2300}},
        {"bottom bar stretched across",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 20},
         {0, 150},
         {540, 960},
         {0, 10},
         {540, 85}},
        {"bottom bar tall", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 150}, {1080, 2400}, {0, 20}, {1080, 170}},
        {"right column, pivot right",
         {1, 0},
         {1, 1},
         {1, 0.5f},
         {-10, 0},
         {80, 0},
         {540, 960},
         {495, 0},
         {535, 960}},
    };
    // The full stretch shows the size rule: 1080 - 100 by 1920 - 200 is 980x1720, which at scale
    // 0.5 is 490x860, from {25, 50} to {515, 910}. For the top-left case the pivot lands at {40,
    // 1920 - 60}, and the rect extends 300 right and 120 down from it before scaling.
    for (const AnchorCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The screen is set before the element exists, so its setters already work against the
        // right canvas size and no further rebuild is needed.
        SetScreen(c.screen);
        Engine::RectTransform& rect = Element(c.name);
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchored);
        glm::vec3 corners[4];
        rect.GetWorldCorners(corners);
        ExpectNear(glm::vec2(corners[0]), c.worldMin);
        ExpectNear(glm::vec2(corners[2]), c.worldMax);
        ExpectNear(rect.AnchoredPosition(), c.anchored);
        world.Destroy(rect.Owner());
        world.FlushDestroyed();
    }
}

TEST_F(RectTransformTest, ScreenChangeMovesChildrenButKeepsTheirAnchoredPositions)
{
    Engine::RectTransform& panel = Element("panel");
    panel.SetAnchors({0, 0}, {1, 1});
    panel.SetSizeDelta({0, 0});
    Engine::RectTransform& button = Element("button", &panel.Owner(), {200, 80});
    button.SetAnchors({1, 0}, {1, 0});
    button.SetPivot({1, 0});
    button.SetAnchoredPosition({-30, 30});
    // The world position is that of the pivot, here the button's bottom-right corner.
    ExpectNear(glm::vec2(button.WorldPosition()), {(1080 - 30) * 0.5f, 30 * 0.5f});

    // Scale 1 now gives a canvas of 1080x2400. Nothing is set on the button, so its new place
    // comes from the layout alone.
    SetScreen({1080, 2400}); // the canvas grows; the layout pass follows
    ExpectNear(button.AnchoredPosition(), {-30, 30});
    ExpectNear(glm::vec2(button.WorldPosition()), {1080 - 30, 30});
    ExpectNear(panel.Size(), {1080, 2400});
}

TEST_F(RectTransformTest, ResizingAParentMovesStretchedChildrenAtOnce)
{
    Engine::RectTransform& bar = Element("bar", nullptr, {400, 40});
    Engine::RectTransform& fill = Element("fill", &bar.Owner(), {0, 0});
    fill.SetAnchors({0, 0}, {1, 1});
    Engine::RectTransform& end = Element("end", &bar.Owner(), {10, 10});
    end.SetAnchors({1, 0.5f}, {1, 0.5f});

    // The fill has no size delta and so takes the bar's full width. The end is anchored to the
    // right edge, half of 600 from the bar's centre.
    bar.SetWidth(600);
    EXPECT_FLOAT_EQ(fill.Width(), 600);
    EXPECT_FLOAT_EQ(end.GetTransform().LocalPosition().x, 300); // no frame needed
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition)
{
    Engine::RectTransform& popup = Element("popup");
    popup.SetAnchors({0.5f, 0}, {0.5f, 0});
    popup.SetAnchoredPosition({10, 200});
    // A tween of the local y, as the report popups do.
    glm::vec3 local = popup.GetTransform().LocalPosition();
    // Writes to the transform behind the rect's back. The anchored position has to follow, or the
    // next layout would put the popup back at its old height.
    popup.GetTransform().SetLocalPosition(local + glm::vec3(0, 50, 0));
    ExpectNear(popup.AnchoredPosition(), {10, 250});
    canvas->Rebuild(); // and the layout pass does not undo it
    ExpectNear(popup.AnchoredPosition(), {10, 250});
    ExpectNear(glm::vec2(popup.GetTransform().LocalPosition()), glm::vec2(local) + glm::vec2(0, 50));

    // In canvas units the point is {540, 960}. The popup's anchor is at {540, 0}, which leaves {0,
    // 960}.
    popup.SetWorldPosition({270, 480, 0}); // screen centre
    ExpectNear(popup.AnchoredPosition(), {0, 960});
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPositionThroughTheNextLayout)
{
    // A coin flying from the level to the wallet is moved under the wallet,
    // or onto the overlay canvas, where it must stay put.
    SetScreen({1080, 1920});
    Engine::GameObject& overlayRoot = world.CreateObject("Overlay");
    overlayRoot.AddComponent<Engine::RectTransform>();
    auto* overlay = overlayRoot.AddComponent<Engine::Canvas>();
    auto* scaler = overlayRoot.AddComponent<Engine::CanvasScaler>();
    scaler->referenceResolution = {540.0f, 960.0f}; // twice this canvas's scale
    scaler->matchWidthOrHeight = 0.0f;
    overlay->SetScreenSize({1080, 1920});
    overlay->Rebuild();

    Engine::RectTransform& level = Element("level", nullptr, {400, 400});
    level.SetAnchors({0, 0}, {0, 0});
    level.SetAnchoredPosition({300, 300});
    Engine::RectTransform& wallet = Element("wallet", nullptr, {300, 100});
    wallet.SetAnchors({1, 1}, {1, 1});
    wallet.SetAnchoredPosition({-200, -100});
    Engine::RectTransform& slot = Element("slot", &overlayRoot, {100, 100});
    slot.SetAnchors({1, 0}, {1, 0});
    slot.SetAnchoredPosition({-100, 100});

    struct Case
    {
        const char* name;
        Engine::RectTransform* parent;
    };
    const Case cases[] = {
        {"to another parent of the same canvas", &wallet},
        {"to a canvas of another scale", &slot},
        {"to that canvas's root", overlayRoot.GetComponent<Engine::RectTransform>()},
        {"back where it started", &level},
    };
    // The coin's anchor is the level's top-left corner at {100, 500}, so it starts at {180, 440}
    // in the world.
    Engine::RectTransform& coin = Element("coin", &level.Owner(), {50, 50});
    coin.SetAnchors({0, 1}, {0, 1});
    coin.SetAnchoredPosition({80, -60});
    canvas->Rebuild();
    const glm::vec3 before = coin.WorldPosition();
    // The cases run as a chain, each one taking the coin from the parent the previous one gave it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        coin.GetTransform().SetParent(&c.parent->GetTransform(), true);
        ExpectNear(glm::vec2(coin.WorldPosition()), glm::vec2(before), 0.01f);
        // Both canvases are laid out, as the coin may be on either one.
        canvas->Rebuild();
        overlay->Rebuild();
        ExpectNear(glm::vec2(coin.WorldPosition()), glm::vec2(before), 0.01f);
        // The anchored position now reads against the new parent's anchors.
        const glm::vec2 anchored = coin.AnchoredPosition();
        // Writing back the value just read must not move the coin. Under the wallet, whose
        // top-left corner is at {730, 1870}, that value is {-550, -1430}.
        coin.SetAnchoredPosition(anchored);
        ExpectNear(glm::vec2(coin.WorldPosition()), glm::vec2(before), 0.01f);
    }
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndScaleAndRotation)
{
    Engine::RectTransform& holder = Element("holder", nullptr, {500, 500});
    Engine::RectTransform& child = Element("child", &holder.Owner());
    child.SetAnchors({0, 0}, {1, 0});
    // The anchors already span the holder's 500, so a width of 300 is stored as a size delta of
    // -200. Vertically the anchors meet, and the height is the size delta itself.
    child.SetSizeWithCurrentAnchors(Engine::ERectAxis::Horizontal, 300);
    child.SetHeight(0.56f * child.Width()); // "height = 0.56 x width"
    EXPECT_FLOAT_EQ(child.SizeDelta().x, -200);
    EXPECT_FLOAT_EQ(child.Height(), 168);

    // Scale and rotation turn about the pivot.
    holder.GetTransform().SetLocalScale({2, 2, 1});
    holder.GetTransform().SetLocalEulerAngles({0, 0, 90});
    glm::vec3 corners[4];
    holder.GetWorldCorners(corners);
    // The bottom-left corner is {-250, -250} from the pivot. The local scale of 2 and the canvas
    // scale of 0.5 cancel out, and the quarter turn maps {x, y} to {-y, x}, giving {250, -250}.
    const glm::vec2 centre = glm::vec2(holder.WorldPosition());
    ExpectNear(glm::vec2(corners[0]) - centre, {250, -250},
               0.01f); // bottom-left turned a quarter anticlockwise
}

} // namespace
