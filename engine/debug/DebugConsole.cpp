/*
 * Wires the developer console to the running engine. The constructor fills the engine page with
 * rows whose lambdas read and write live world, physics and render state, then subscribes to the
 * render system's events. From then on those events drive the per-frame work: Gathered adds the
 * physics lines to the draw list, Draw runs the UI and FrameDrawn records a frame time. Without a
 * render system there are no subscriptions and the overlay queries answer false, but pages can
 * still be added and removed.
 */
#include "engine/debug/DebugConsole.h"

#include "engine/debug/PhysicsDebugLines.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Engine
{
namespace
{
// Thin enough not to hide what it outlines at a few metres.
constexpr float cWireWidth = 0.025f;
} // namespace

DebugConsole::DebugConsole(World& world, RenderSystem* render, PhysicsSystem* physics)
    : mWorld(world), mRender(render), mPhysics(physics), mEnginePage(std::make_shared<DebugPage>("Engine"))
{
    BuildEnginePage();
    if (mRender == nullptr)
        return;
    // These handlers capture `this`. Their connections are the last members declared, so they are
    // destroyed first and no handler can run on a half-destroyed console.
    mDraw = mRender->Renderer().Overlay().Draw.Subscribe([this] { DrawUi(); });
    mFrameDrawn = mRender->FrameDrawn.Subscribe([this] { OnFrameDrawn(); });
    mGathered = mRender->Gathered.Subscribe(
        [this](DrawList& list)
        {
            // Cleared before the early return, so the count drops to 0 on the first frame gathered
            // after the wireframe is turned off.
            mPhysicsLines = 0;
            if (!mPhysicsDraw || mPhysics == nullptr)
                return;
            PhysicsDebugLines lines(list, cWireWidth);
            mPhysics->GetPhysicsWorld().DrawDebug(lines, mPhysicsOptions);
            mPhysicsLines = lines.LineCount();
        });
}

DebugConsole::~DebugConsole() = default;

void DebugConsole::BuildEnginePage()
{
    DebugPage& page = *mEnginePage;
    Time& time = mWorld.GetTime();
    const DebugPropertyInfo timeScale = DebugPropertyInfo::Range(0.0, 4.0, 0.05);
    page.AddFloat(
        "Time", "TimeScale", [&time] { return time.TimeScale(); }, [&time](float v) { time.SetTimeScale(v); },
        timeScale);
    page.AddInt("Time", "Frame", [&time] { return static_cast<int>(time.FrameCount()); });

    if (mPhysics != nullptr)
    {
        page.AddBool(
            "Physics", "DebugDraw", [this] { return mPhysicsDraw; }, [this](bool v) { mPhysicsDraw = v; },
            DebugPropertyInfo::Named("Debug draw"));
        page.AddBool(
            "Physics", "DrawContacts", [this] { return mPhysicsOptions.contacts; },
            [this](bool v) { mPhysicsOptions.contacts = v; }, DebugPropertyInfo::Named("Contacts"));
        page.AddBool(
            "Physics", "DrawBounds", [this] { return mPhysicsOptions.bounds; },
            [this](bool v) { mPhysicsOptions.bounds = v; }, DebugPropertyInfo::Named("Bounds"));
        PhysicsSystem* physics = mPhysics;
        page.AddInt("Physics", "Bodies", [physics] { return physics->GetPhysicsWorld().BodyCount(); });
    }

    if (mRender != nullptr)
    {
        RenderSystem* render = mRender;
        // The range includes both ends, hence the minus one: 4 levels give 0 to 3. The count is
        // read once, when the page is built.
        const DebugPropertyInfo quality =
            DebugPropertyInfo::Range(0.0, static_cast<double>(render->Quality().LevelCount() - 1));
        page.AddInt(
            "Render", "QualityLevel", [render] { return render->Quality().CurrentIndex(); },
            [render](int v) { render->SetQualityLevel(v); }, quality);
    }
    page.AddInt("Scene", "Objects", [this] { return static_cast<int>(mWorld.ObjectCount()); });
}

void DebugConsole::AddPage(std::shared_ptr<DebugPage> page)
{
    if (!page || std::find(mPages.begin(), mPages.end(), page) != mPages.end())
        return;
    // The handler is stored in the page's own event, so capturing the shared_ptr would make the
    // page own itself and never be freed.
    DebugPage* raw = page.get();
    // One connection per page, at the same index as the page in mPages; RemovePage erases from
    // both vectors by that shared index.
    mPageConnections.emplace_back(
        page->PropertyChanged.Subscribe([raw](std::string_view name) { raw->Refresh(name); }));
    mPages.push_back(std::move(page));
}

void DebugConsole::RemovePage(const DebugPage& page)
{
    for (std::size_t i = 0; i < mPages.size(); ++i)
    {
        if (mPages[i].get() != &page)
            continue;
        mPageConnections.erase(mPageConnections.begin() + static_cast<std::ptrdiff_t>(i));
        mPages.erase(mPages.begin() + static_cast<std::ptrdiff_t>(i));
        // mOpenPage does not own its page, so it must not keep pointing at one the list has let
        // go.
        if (mOpenPage == &page)
            mOpenPage = nullptr;
        return;
    }
}

bool DebugConsole::IsAvailable() const
{
    return mRender != nullptr && mRender->Renderer().Overlay().IsAvailable();
}

bool DebugConsole::IsVisible() const
{
    return mRender != nullptr && mRender->Renderer().Overlay().IsVisible();
}

bool DebugConsole::WantsPointer() const
{
    // The visibility test comes first because it also rules out a null mRender.
    return IsVisible() && mRender->Renderer().Overlay().WantsPointer();
}

bool DebugConsole::CapturesPoint(const glm::vec2& pixel) const
{
    return IsVisible() && mRender->Renderer().Overlay().CoversPoint(pixel);
}

void DebugConsole::SetVisible(bool visible)
{
    if (mRender != nullptr)
        mRender->Renderer().Overlay().SetVisible(visible);
}

void DebugConsole::Select(GameObject* object)
{
    mSelected = object;
}

GameObject* DebugConsole::Selected() const
{
    return mSelected.Get();
}

void DebugConsole::OnFrameDrawn()
{
    const auto now = std::chrono::steady_clock::now();
    // The first frame has no predecessor. A default time_point marks that case; without the test,
    // the first sample would be the whole time since the clock's epoch.
    if (mLastFrame != std::chrono::steady_clock::time_point{})
        mFrameTimes.Add(std::chrono::duration<float, std::milli>(now - mLastFrame).count());
    mLastFrame = now;
}

} // namespace Engine
