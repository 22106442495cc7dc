#pragma once

#include "engine/core/Event.h"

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

    // Set by the renderer's backend.
    void SetAvailable(bool available) { mAvailable = available; }
    void SetWantsPointer(bool wants) { mWantsPointer = wants; }

private:
    bool mVisible = false;
    bool mAvailable = false;
    bool mWantsPointer = false;
};

} // namespace Engine
