#pragma once

#include "engine/core/Event.h"

#include <glm/vec2.hpp>

#include <utility>
#include <vector>

namespace Engine
{

// The hook for developer panels drawn with Dear ImGui over the game. A
// panel subscribes to Draw (keep the ScopedConnection) and calls ImGui
// functions directly from its own .cpp; Draw is raised once per frame,
// between ImGui's NewFrame and Render, only while the overlay is visible.
// F1 toggles it. With the null renderer it never draws.
class DebugOverlay
{
public:
    Event<> Draw;

    bool IsVisible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }
    void Toggle() { mVisible = !mVisible; }
    // False when there is no GL context to draw into.
    bool IsAvailable() const { return mAvailable; }
    // True while a panel uses the pointer; the game should then ignore it.
    bool WantsPointer() const { return mWantsPointer; }
    // Whether a screen point (pixels, bottom-left origin) is on a panel as
    // last drawn. A touch has no hover before it lands, so a press is judged
    // by where it lands, not by what the pointer was over last frame.
    bool CoversPoint(const glm::vec2& pixel) const;

    // Set by the renderer's backend.
    void SetAvailable(bool available) { mAvailable = available; }
    void SetWantsPointer(bool wants) { mWantsPointer = wants; }
    struct PanelRect
    {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };
    void SetPanels(std::vector<PanelRect> panels) { mPanels = std::move(panels); }
    // A press that landed on a panel belongs to the overlay until it lifts.
    bool PressOnPanel() const { return mPressOnPanel; }
    void SetPressOnPanel(bool onPanel) { mPressOnPanel = onPanel; }

private:
    bool mVisible = false;
    bool mAvailable = false;
    bool mWantsPointer = false;
    bool mPressOnPanel = false;
    std::vector<PanelRect> mPanels;
};

inline bool DebugOverlay::CoversPoint(const glm::vec2& pixel) const
{
    if (!mVisible)
        return false;
    for (const PanelRect& panel : mPanels)
        if (pixel.x >= panel.min.x && pixel.x <= panel.max.x && pixel.y >= panel.min.y &&
            pixel.y <= panel.max.y)
            return true;
    return false;
}

} // namespace Engine
