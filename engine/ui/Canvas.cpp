/*
 * Turns the object tree under a canvas into batched triangles and converts points between screen
 * and canvas. Rebuild places a root screen-space canvas, refreshes rects and walks the tree into
 * mEntries, a flat list in drawing order. DrawData then compares that list with the one last
 * composed and calls Compose when something visible differs, so Rebuild has to run first for
 * changes to show. Enabled canvases sit in a shared registry, from which RootCanvases picks and
 * sorts those of one world. The point conversions share Projection, which reports whether a camera
 * is involved.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <glm/trigonometric.hpp>

#include <algorithm>

namespace Engine
{

VL_REGISTER_COMPONENT(Canvas);

namespace
{
// Enabled canvases, for the event system and the renderer. Handles, so a
// canvas destroyed without a disable (world teardown) simply drops out.
std::vector<Ref<Canvas>>& Registry()
{
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}
} // namespace

void Canvas::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "renderMode", renderMode);
    Field(visitor, "sortingOrder", sortingOrder);
    Field(visitor, "planeDistance", planeDistance);
    Field(visitor, "worldCamera", worldCamera);
}

void Canvas::Awake()
{
    if (!Owner().GetComponent<RectTransform>())
        Owner().AddComponent<RectTransform>();
}

// Adds without looking for an existing entry, so each enable relies on OnDisable having removed
// the previous one.
void Canvas::OnEnable()
{
    Registry().push_back(Ref<Canvas>(this));
}

void Canvas::OnDisable()
{
    auto& registry = Registry();
    // Validity is tested before Get, and dead handles left by other canvases are swept out in the
    // same pass.
    std::erase_if(registry, [this](const Ref<Canvas>& ref) { return !ref.IsValid() || ref.Get() == this; });
}

// Dead handles are erased first, which is why the loop can dereference Get without a null check.
// The pointers returned are plain and own nothing, so they should not be kept beyond the life of
// the canvases.
std::vector<Canvas*> Canvas::RootCanvases(World& world)
{
    std::vector<Canvas*> result;
    auto& registry = Registry();
    std::erase_if(registry, [](const Ref<Canvas>& ref) { return !ref.IsValid(); });
    for (const Ref<Canvas>& ref : registry)
    {
        Canvas* canvas = ref.Get();
        if (&canvas->GetWorld() == &world && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
            result.push_back(canvas);
    }
    // The sort is stable: canvases with equal mode and sorting order keep the order in which they
    // were enabled.
    std::stable_sort(result.begin(), result.end(),
                     [](const Canvas* a, const Canvas* b)
                     {
                         // World, then camera, then overlay canvases (the enum's order).
                         if (a->renderMode != b->renderMode)
                             return static_cast<int>(a->renderMode) > static_cast<int>(b->renderMode);
                         return a->sortingOrder < b->sortingOrder;
                     });
    return result;
}

// Looks at ancestors only, not at this canvas. A disabled canvas further up is passed over, so
// disabling a parent canvas can turn a nested one into a root.
bool Canvas::IsRootCanvas() const
{
    for (Transform* node = GetTransform().Parent(); node; node = node->Parent())
        if (Canvas* canvas = node->Owner().GetComponent<Canvas>(); canvas && canvas->IsEnabled())
            return false;
    return true;
}

// Adds the missing component even though the method is const, so callers get a valid reference
// before Awake has run too.
RectTransform& Canvas::Rect() const
{
    RectTransform* rect = Owner().GetComponent<RectTransform>();
    if (!rect)
        rect = Owner().AddComponent<RectTransform>();
    return *rect;
}

// Screen pixels per canvas unit. With the scaler's default settings (1080 x 1920, Expand), a 1080
// x 960 screen gives min(1, 0.5) = 0.5. World-space canvases ignore the scaler.
float Canvas::ScaleFactor() const
{
    if (!IsScreenSpace())
        return 1.0f;
    const CanvasScaler* scaler = Owner().GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactorFor(glm::vec2(mScreenSize)) : 1.0f;
}

glm::vec2 Canvas::Size() const
{
    return Rect().Size();
}

// Sizes the rect in canvas units so that size times scale equals the screen. A 2160 x 3840 screen
// at scale 2 gives a 1080 x 1920 rect centred at (1080, 1920).
void Canvas::PlaceOnScreen()
{
    RectTransform& rect = Rect();
    const float scale = ScaleFactor();
    const glm::vec2 size = glm::vec2(mScreenSize) / scale;
    // Here and for the transform below, a setter is called only when the value differs, so a
    // canvas already in place is left untouched by repeated rebuilds.
    if (rect.AnchorMin() != glm::vec2(0.0f) || rect.AnchorMax() != glm::vec2(0.0f))
        rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    if (rect.Pivot() != glm::vec2(0.5f))
        rect.SetPivot(glm::vec2(0.5f));
    if (rect.SizeDelta() != size)
        rect.SetSizeDelta(size);
    Transform& transform = GetTransform();
    // Placement without a camera: one world unit is one pixel, and the centred pivot goes to the
    // middle of the screen. A camera canvas whose camera handle is null keeps this placement.
    glm::vec3 position{glm::vec2(mScreenSize) * 0.5f, 0.0f};
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 worldScale(scale);
    if (const Camera* camera = renderMode == ERenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr)
    {
        // Fill the camera's view at planeDistance: one canvas unit covers
        // `scale` pixels there.
        const CameraView view = camera->View();
        // Height of the view at planeDistance, from the vertical field of view. At 60 degrees and
        // distance 10 it is 2 * 10 * tan(30°), about 11.55 world units.
        const float height = 2.0f * planeDistance * std::tan(glm::radians(view.fieldOfView) * 0.5f);
        const float pixels = static_cast<float>(view.PixelRect().w);
        position = view.position + view.Forward() * planeDistance;
        rotation = view.rotation;
        // World units per pixel times pixels per canvas unit. With a height of 11.55 over 1080
        // pixels and scale 2, one canvas unit is about 0.0214 world units. A view without pixel
        // height falls back to 1 instead of dividing by zero.
        worldScale = glm::vec3(pixels > 0.0f ? height / pixels * scale : 1.0f);
    }
    if (transform.LocalPosition() != position)
        transform.SetLocalPosition(position);
    if (transform.LocalRotation() != rotation)
        transform.SetLocalRotation(rotation);
    if (transform.LocalScale() != worldScale)
        transform.SetLocalScale(worldScale);
}

// Placement comes first because the refresh and the walk read the rect it changes. A nested canvas
// is not placed on the screen; its rect resolves against its parent's like that of other elements.
void Canvas::Rebuild()
{
    if (IsScreenSpace() && IsRootCanvas())
        PlaceOnScreen();
    RectTransform& rect = Rect();
    const UiRect own = rect.Refresh(rect.ParentRect());
    mEntries.clear();
    Walk(Owner(), &rect, own, WalkState{}, Owner().IsActiveInHierarchy());
}

// Visits the object before its children and the children in order, which makes mEntries the
// drawing order. The state is passed by value, so a group or mask affects its own object and
// descendants but not siblings. Inactive objects are still walked, so their rects are refreshed,
// but they add no entry.
void Canvas::Walk(GameObject& object, RectTransform* rect, const UiRect& ownRect, WalkState state,
                  bool active)
{
    Graphic* graphic = nullptr;
    bool masks = false;
    bool arranged = false;
    // All components are read before an entry is made, so a group or mask affects the graphic on
    // its own object wherever it stands in the component list.
    for (const auto& component : object.Components())
    {
        Component* c = component.get();
        if (!c->IsEnabled())
            continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(c))
        {
            // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25. A group that ignores its
            // parents replaces the inherited alpha and raycast flag, yet the inherited clip stays
            // in force.
            if (group->ignoreParentGroups)
            {
                state.alpha = group->alpha;
                state.blocks = group->blocksRaycasts;
            }
            else
            {
                state.alpha *= group->alpha;
                state.blocks = state.blocks && group->blocksRaycasts;
            }
        }
        else if (auto* layout = dynamic_cast<LayoutGroup*>(c); layout && rect)
        {
            // Arranging happens before the children are visited, so their Refresh below comes
            // after the layout has done its work.
            layout->Arrange(*rect);
            arranged = true;
        }
        else if (dynamic_cast<RectMask*>(c))
            masks = true;
        else if (auto* g = dynamic_cast<Graphic*>(c); g && !graphic)
            graphic = g;
    }

    // A group that fits its content has just resized its own rect.
    const UiRect rectHere = arranged ? rect->Rect() : ownRect;
    // The clip is the axis-aligned box around the mask's corners in this canvas's space, so a
    // rotated mask clips to its bounding box and not to its own outline.
    if (rect && masks)
    {
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        const glm::mat4 toCanvas = GetTransform().WorldToLocal();
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const glm::vec3& corner : corners)
        {
            const glm::vec2 p(toCanvas * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const UiRect clip = UiRect::FromMinMax(lo, hi);
        // Nested masks narrow the area: only what lies within both the inherited clip and this one
        // stays visible.
        state.clip = state.clipped ? state.clip.Intersect(clip) : clip;
        state.clipped = true;
    }

    if (active && graphic && rect)
    {
        UiDrawEntry entry;
        entry.graphic = Ref<Graphic>(graphic);
        entry.rect = rectHere;
        entry.alpha = state.alpha;
        entry.blocksRaycasts = state.blocks;
        entry.clipped = state.clipped;
        entry.clip = state.clip;
        // The two versions record the state of the graphic and its transform now; SameAsComposed
        // compares them later to notice changes without looking at vertices.
        entry.graphicVersion = graphic->Version();
        entry.worldVersion = object.GetTransform().WorldVersion();
        mEntries.push_back(entry);
    }

    for (Transform* child : object.GetTransform().Children())
    {
        GameObject& childObject = child->Owner();
        RectTransform* childRect = childObject.GetComponent<RectTransform>();
        // A child without a RectTransform passes an empty rect on to its own children and cannot
        // draw a graphic itself.
        const UiRect childOwn = childRect ? childRect->Refresh(rectHere) : UiRect{};
        Walk(childObject, childRect, childOwn, state, active && childObject.ActiveSelf());
    }
}

// Compares by position in the list, so reordering elements counts as a change. blocksRaycasts is
// left out because Compose does not use it, and the clip is compared only where it applies.
bool Canvas::SameAsComposed() const
{
    if (!mComposedOnce || mEntries.size() != mComposedEntries.size() ||
        GetTransform().WorldVersion() != mComposedRootVersion)
        return false;
    for (std::size_t i = 0; i < mEntries.size(); ++i)
    {
        const UiDrawEntry& a = mEntries[i];
        const UiDrawEntry& b = mComposedEntries[i];
        if (!(a.graphic == b.graphic) || a.graphicVersion != b.graphicVersion ||
            a.worldVersion != b.worldVersion || a.alpha != b.alpha || !(a.rect == b.rect) ||
            a.clipped != b.clipped || (a.clipped && !(a.clip == b.clip)))
            return false;
    }
    return true;
}

// The cheap fields are refreshed on each call, the mesh only on a change. The reference points to
// a member that the next call updates in place.
const UiCanvasDraw& Canvas::DrawData()
{
    ScreenProjection projection;
    mDraw.overlay = !Projection(projection);
    mDraw.sortingOrder = sortingOrder;
    mDraw.canvasToWorld = GetTransform().LocalToWorld();
    if (!SameAsComposed())
    {
        Compose();
        // Building a label's mesh may have rebuilt a glyph atlas that labels
        // composed before it still point into: compose once more with every
        // label's fresh glyphs.
        bool stale = false;
        for (UiDrawEntry& entry : mEntries)
            if (Graphic* graphic = entry.graphic.Get(); graphic && graphic->Version() != entry.graphicVersion)
            {
                // Compose copies mEntries into mComposedEntries, so the newer version has to be
                // stored before the second pass. With the old one kept, the next Rebuild would
                // record the newer version, find a difference and compose again.
                entry.graphicVersion = graphic->Version();
                stale = true;
            }
        if (stale)
            Compose();
    }
    return mDraw;
}

// Bakes every entry into one vertex buffer in canvas space, then lays out the indices group by
// group so that each batch is one continuous range. Handles whose graphic is gone are skipped.
void Canvas::Compose()
{
    UiMesh& out = mDraw.mesh;
    out.Clear();
    mDraw.batches.clear();
    const glm::mat4 worldToCanvas = GetTransform().WorldToLocal();
    UiMeshContext context;
    context.pixelsPerUnit = IsScreenSpace() ? ScaleFactor() : 1.0f;

    std::vector<UiVertex> polygon;
    // Elements that share a texture are drawn together, each moved back
    // past later ones only while it overlaps none of them, so the image is
    // the one drawn in order with fewer texture switches (draws).
    struct Group
    {
        const UiTexture* texture;
        std::vector<std::uint32_t> indices;
        glm::vec2 lo, hi; // what the group covers, in canvas space
    };
    std::vector<Group> groups;
    for (const UiDrawEntry& entry : mEntries)
    {
        Graphic* graphic = entry.graphic.Get();
        if (!graphic)
            continue;
        const UiMesh& mesh = graphic->Mesh(entry.rect, context);
        if (mesh.Empty())
            continue;
        glm::vec4 tint = graphic->BatchTint();
        tint.a *= entry.alpha;
        // Fully transparent elements produce no geometry, but they stay in the recorded entries,
        // so raising their alpha later is seen as a change.
        if (tint.a <= 0.0f)
            continue;
        const glm::mat4 toCanvas = worldToCanvas * graphic->GetTransform().LocalToWorld();

        const UiTexture* texture = graphic->MainTexture();
        const std::size_t firstIndex = out.indices.size();

        // A graphic's indices start at 0, so they are shifted by the number of vertices already in
        // the shared buffer.
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        // The bounds start inverted, so the first vertex sets both corners.
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const UiVertex& v : mesh.vertices)
        {
            UiVertex w = v;
            w.position = glm::vec3(toCanvas * glm::vec4(v.position, 1.0f));
            w.color = v.color * tint;
            lo = glm::min(lo, glm::vec2(w.position));
            hi = glm::max(hi, glm::vec2(w.position));
            out.vertices.push_back(w);
        }
        // A mesh whose bounds lie inside the clip keeps its indices as they are and avoids the
        // triangle cutting.
        const bool inside = !entry.clipped || (lo.x >= entry.clip.XMin() && lo.y >= entry.clip.YMin() &&
                                               hi.x <= entry.clip.XMax() && hi.y <= entry.clip.YMax());
        if (inside)
        {
            for (std::uint32_t index : mesh.indices)
                out.indices.push_back(base + index);
        }
        else
        {
            // Partly or wholly outside the mask: cut triangle by triangle.
            std::vector<UiVertex> transformed(out.vertices.begin() + base, out.vertices.end());
            // Removes the uncut vertices just appended. The copy above is needed because AddConvex
            // adds the cut pieces to the same buffer.
            out.vertices.resize(base);
            const bool outside = hi.x < entry.clip.XMin() || lo.x > entry.clip.XMax() ||
                                 hi.y < entry.clip.YMin() || lo.y > entry.clip.YMax();
            if (!outside)
            {
                for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
                {
                    polygon = {transformed[mesh.indices[i]], transformed[mesh.indices[i + 1]],
                               transformed[mesh.indices[i + 2]]};
                    out.AddConvex(ClipPolygon(polygon, entry.clip));
                }
            }
        }
        // Clipping left nothing, so no group is joined or created for this element.
        if (out.indices.size() == firstIndex)
            continue;
        // Searches back from the newest group; join stays at groups.size() unless a match is
        // found. Take A and C with one texture and B between them with another: C joins A's group
        // if it does not overlap B. If it does, the search stops at B and C opens a new group, so
        // it is still drawn over B.
        std::size_t join = groups.size();
        for (std::size_t g = groups.size(); g-- > 0;)
        {
            // Texture is tested before overlap, since joining a group it overlaps is harmless: the
            // new indices go after the group's earlier ones.
            if (groups[g].texture == texture)
            {
                join = g;
                break;
            }
            const Group& later = groups[g];
            // Strict comparisons: rectangles that merely share an edge do not count as
            // overlapping.
            if (lo.x < later.hi.x && later.lo.x < hi.x && lo.y < later.hi.y && later.lo.y < hi.y)
                break;
        }
        if (join == groups.size())
            groups.push_back({texture, {}, lo, hi});
        // The reference is taken after push_back, which may have moved the groups in memory.
        Group& group = groups[join];
        group.indices.insert(group.indices.end(),
                             out.indices.begin() + static_cast<std::ptrdiff_t>(firstIndex),
                             out.indices.end());
        // The bounds are those before clipping. They can be larger than what is drawn, which may
        // prevent a merge but cannot hide an overlap.
        group.lo = glm::min(group.lo, lo);
        group.hi = glm::max(group.hi, hi);
        // The indices now live in the group, so the shared list is emptied again. The vertices
        // stay, which keeps the copied indices valid.
        out.indices.resize(firstIndex);
    }
    for (const Group& group : groups)
    {
        // The batch start is read before the group's indices are appended. Groups of 6 and 12
        // indices become the ranges starting at 0 and 6.
        mDraw.batches.push_back({group.texture, static_cast<std::uint32_t>(out.indices.size()),
                                 static_cast<std::uint32_t>(group.indices.size())});
        out.indices.insert(out.indices.end(), group.indices.begin(), group.indices.end());
    }

    // Records what this mesh was built from for SameAsComposed. The version goes up with each
    // pass, so a repeated compose in DrawData raises it by two.
    mComposedEntries = mEntries;
    mComposedRootVersion = GetTransform().WorldVersion();
    mComposedOnce = true;
    ++mDraw.version;
}

// Returns false without touching the output for an overlay canvas, or when the camera is gone or
// inactive. Callers then pass a null projection.
bool Canvas::Projection(ScreenProjection& projection) const
{
    if (renderMode == ERenderMode::ScreenSpaceOverlay)
        return false;
    const Camera* camera = worldCamera.Get();
    if (!camera || !camera->IsActiveAndEnabled())
        return false;
    const CameraView view = camera->View();
    projection.viewProjection = view.ViewProjection();
    projection.viewport = glm::vec4(view.PixelRect());
    return true;
}

bool Canvas::ScreenToCanvasPoint(const glm::vec2& screen, glm::vec2& canvasPoint) const
{
    ScreenProjection projection;
    const bool projected = Projection(projection);
    // A world-space canvas cannot be mapped to the screen without a camera; the screen-space modes
    // go on with a null projection.
    if (renderMode == ERenderMode::WorldSpace && !projected)
        return false;
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(
        Rect(), screen, projected ? &projection : nullptr, canvasPoint);
}

glm::vec2 Canvas::WorldToScreenPoint(const glm::vec3& world) const
{
    ScreenProjection projection;
    return RectTransformUtility::WorldToScreenPoint(Projection(projection) ? &projection : nullptr, world);
}

glm::vec3 Canvas::ScreenToWorldPoint(const glm::vec2& screen) const
{
    ScreenProjection projection;
    const bool projected = Projection(projection);
    // Starts as the screen point at depth 0, which remains the answer if the utility writes no
    // result.
    glm::vec3 world{screen, 0.0f};
    RectTransformUtility::ScreenPointToWorldPointInRectangle(Rect(), screen,
                                                             projected ? &projection : nullptr, world);
    return world;
}

} // namespace Engine
