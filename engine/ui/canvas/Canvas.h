#pragma once

#include "engine/render/UiDrawData.h"
#include "engine/render/UiRect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace Engine
{

class Camera;
class CanvasGroup;
struct ScreenProjection;
class Graphic;
class RectTransform;
class World;

enum class ERenderMode
{
    // Drawn over everything in screen pixels (the canvas's world space is
    // the screen: x right, y up, origin bottom-left).
    ScreenSpaceOverlay,
    // Placed in front of a camera at `planeDistance`; without a camera it
    // behaves as an overlay.
    ScreenSpaceCamera,
    // A rect in the 3D scene (hints above chests, tutorial signs).
    WorldSpace,
};

template <>
struct EnumTraits<ERenderMode>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"};
        return {names, 3};
    }
};

// One graphic as the canvas saw it in its last walk, in draw order.
struct UiDrawEntry
{
    Ref<Graphic> graphic;
    UiRect rect;                // the graphic's rect in its own space
    float alpha = 1.0f;         // combined alpha of its groups
    bool blocksRaycasts = true; // every group above lets touches land
    bool clipped = false;
    UiRect clip; // canvas space, when clipped
    std::uint32_t graphicVersion = 0;
    std::uint32_t worldVersion = 0;
};

// The root of an interface tree. A screen-space canvas sizes its own rect
// to the screen (divided by the scaler's factor) and scales itself by that
// factor, so canvas units are reference-resolution units and world units
// are screen pixels. Draw order is hierarchy order (parents before children,
// children in sibling order); touches test the same list backwards.
//
// Rebuild() refreshes layout and the draw list; DrawData() composes the
// batches, reusing the last ones when no graphic, transform, rect, alpha or
// clip changed. Nested canvases are drawn as part of their root canvas.
class Canvas final : public Component
{
    VL_COMPONENT(Canvas)
public:
    static constexpr bool cDisallowMultiple = true;

    ERenderMode renderMode = ERenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    float planeDistance = 100.0f;
    // The camera a screen-space-camera canvas stands in front of, and the
    // one world-space canvases are touched and drawn through.
    Ref<Camera> worldCamera;

    // The screen (drawable pixels) the canvas is shown on; the UI system
    // sets it every frame from the window.
    void SetScreenSize(const glm::ivec2& pixels) { mScreenSize = pixels; }
    glm::ivec2 ScreenSize() const { return mScreenSize; }
    bool IsScreenSpace() const { return renderMode != ERenderMode::WorldSpace; }
    bool IsRootCanvas() const;
    // Canvas units to screen pixels (1 for world-space canvases).
    float ScaleFactor() const;
    // The canvas's own rect size in canvas units.
    glm::vec2 Size() const;
    RectTransform& Rect() const;

    void Rebuild();
    const std::vector<UiDrawEntry>& DrawEntries() const { return mEntries; }
    const UiCanvasDraw& DrawData();
    // Graphics drawn in the last walk (tests and tools).
    std::size_t GraphicCount() const { return mEntries.size(); }

    // How the canvas's world reaches the screen: false for overlays (their
    // world is the screen) and for canvases without a camera.
    bool Projection(ScreenProjection& projection) const;
    // Screen pixels to the canvas's own space and back. False when the point
    // does not reach the canvas plane.
    bool ScreenToCanvasPoint(const glm::vec2& screen, glm::vec2& canvasPoint) const;
    glm::vec2 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec2& screen) const;

    // Enabled root canvases of `world` on active objects, in draw order
    // (world, then camera, then overlay canvases; each by sorting order).
    static std::vector<Canvas*> RootCanvases(World& world);

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct WalkState
    {
        float alpha = 1.0f;
        bool blocks = true;
        bool clipped = false;
        UiRect clip;
    };
    void PlaceOnScreen();
    void Walk(GameObject& object, RectTransform* rect, const UiRect& parentRect, WalkState state,
              bool active);
    bool SameAsComposed() const;
    void Compose();

    glm::ivec2 mScreenSize{1080, 1920};
    std::vector<UiDrawEntry> mEntries;
    std::vector<UiDrawEntry> mComposedEntries;
    std::uint32_t mComposedRootVersion = 0;
    UiCanvasDraw mDraw;
    bool mComposedOnce = false;
};

} // namespace Engine
