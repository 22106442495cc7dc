#pragma once

#include "engine/core/Event.h"
#include "engine/debug/DebugPage.h"
#include "engine/debug/FrameTimeHistory.h"
#include "engine/physics/IPhysicsDebugDraw.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class GameObject;
class PhysicsSystem;
class RenderSystem;
class World;

// The developer console: a Dear ImGui window over the game, shown with the
// renderer's debug overlay (F1). Its tabs are the pages added to it (the
// options of the game and of the playground), the engine's own page (time
// scale, quality, the physics wireframe), a frame-time graph and an object
// inspector that shows and edits every component's authored fields.
//
// The console does its per-frame work from the render system's events: it
// times every presented frame, and while the physics wireframe is on it
// adds the physics world's debug lines to the frame's draw list. Nothing
// is drawn, and no ImGui call is made, while the overlay is hidden or when
// the renderer is the null one. The world, render and physics systems must
// outlive the console. Main thread only.
class DebugConsole
{
public:
    DebugConsole(World& world, RenderSystem* render, PhysicsSystem* physics);
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // Pages are shown in the order they were added, after the engine page.
    // The console re-reads a row whenever the page raises PropertyChanged.
    void AddPage(std::shared_ptr<DebugPage> page);
    void RemovePage(const DebugPage& page);
    const std::vector<std::shared_ptr<DebugPage>>& Pages() const { return mPages; }
    DebugPage& EnginePage() { return *mEnginePage; }

    // The overlay's visibility (F1 toggles it too). False when there is no
    // renderer that can draw it.
    bool IsVisible() const;
    void SetVisible(bool visible);
    bool IsAvailable() const;
    // True while the console uses the pointer: the game should ignore it.
    bool WantsPointer() const;
    // Whether a press at this screen point (pixels, bottom-left origin)
    // lands on a console panel: ask it when a touch goes down, since a touch
    // has no hover before that.
    bool CapturesPoint(const glm::vec2& pixel) const;

    bool PhysicsDebugDraw() const { return mPhysicsDraw; }
    void SetPhysicsDebugDraw(bool enabled) { mPhysicsDraw = enabled; }
    PhysicsDebugDrawOptions& PhysicsDrawOptions() { return mPhysicsOptions; }
    // Segments added to the last frame (0 while the wireframe is off).
    int PhysicsLinesLastFrame() const { return mPhysicsLines; }

    const FrameTimeHistory& FrameTimes() const { return mFrameTimes; }
    // Frame times come from the render system's frames; tests and tools
    // without one may feed them here.
    void RecordFrameTime(float milliseconds) { mFrameTimes.Add(milliseconds); }

    // The object the inspector shows.
    void Select(GameObject* object);
    GameObject* Selected() const;

    // Brings a tab to the front at the next draw: a page's title, "Engine",
    // "Frame times" or "Hierarchy".
    void ShowTab(std::string title) { mRequestedTab = std::move(title); }

    // Draws the console window. Needs a current ImGui frame: the overlay
    // calls it between NewFrame and Render; tests may make their own.
    void DrawUi();

private:
    void BuildEnginePage();
    void OnFrameDrawn();
    void DrawHierarchy();
    void DrawInspector();
    void DrawFrameTimes();
    void DrawPage(DebugPage& page);

    World& mWorld;
    RenderSystem* mRender;
    PhysicsSystem* mPhysics;
    std::shared_ptr<DebugPage> mEnginePage;
    std::vector<std::shared_ptr<DebugPage>> mPages;
    std::vector<ScopedConnection> mPageConnections;
    FrameTimeHistory mFrameTimes;
    bool mPhysicsDraw = false;
    PhysicsDebugDrawOptions mPhysicsOptions;
    int mPhysicsLines = 0;
    Ref<GameObject> mSelected;
    const DebugPage* mOpenPage = nullptr;
    std::string mRequestedTab;
    std::uint64_t mLastDrawnFrame = 0;
    std::chrono::steady_clock::time_point mLastFrame{};
    ScopedConnection mDraw;
    ScopedConnection mFrameDrawn;
    ScopedConnection mGathered;
};

} // namespace Engine
