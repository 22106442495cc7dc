/*
 * Drives every root canvas through layout, batching and drawing, and reduces the touch list to a
 * single pointer. Prepare and Draw follow the same order: set the screen size, rebuild, then fetch
 * the batches, since layout depends on the size and batches on the layout. The pointer source
 * keeps state between samples: the followed finger, its last position, and the fingers to ignore.
 */
#include "engine/ui/UiSystem.h"

#include "engine/platform/InputState.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransformUtility.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <algorithm>

namespace Engine
{

void UiSystem::Prepare(World& world, glm::ivec2 screenSize)
{
    for (Canvas* canvas : Canvas::RootCanvases(world))
    {
        canvas->SetScreenSize(screenSize);
        canvas->Rebuild();
        // The result is discarded; the call is made so that the batches get composed.
        canvas->DrawData();
    }
}

void UiSystem::Draw(World& world, IRenderer& renderer)
{
    const glm::ivec2 target = renderer.TargetSize();
    // An empty target has nothing to draw on, and the projection below would divide by its zero
    // width or height.
    if (target.x <= 0 || target.y <= 0)
        return;
    // Overlay world space is the screen in pixels, origin bottom-left; the
    // depth range leaves room for elements moved along z.
    const glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(target.x), 0.0f,
                                        static_cast<float>(target.y), -10000.0f, 10000.0f);
    for (Canvas* canvas : Canvas::RootCanvases(world))
    {
        canvas->SetScreenSize(target);
        canvas->Rebuild();
        const UiCanvasDraw& draw = canvas->DrawData();
        ScreenProjection projection;
        // Canvases with a camera use its projection, and the last argument is true for world-space
        // ones only. Without a projection, screen-space canvases fall back to pixels, while a
        // world-space canvas is skipped.
        if (canvas->Projection(projection))
            renderer.RenderCanvas(draw, projection.viewProjection,
                                  canvas->renderMode == ERenderMode::WorldSpace);
        else if (canvas->renderMode != ERenderMode::WorldSpace)
            renderer.RenderCanvas(draw, screen, false);
    }
}

PointerSample InputStatePointerSource::Sample()
{
    PointerSample sample;
    sample.screenSize = mInput.ScreenSize();
    const std::vector<TouchPoint>& touches = mInput.Touches();
    auto isDown = [&touches](std::int64_t id)
    { return std::any_of(touches.begin(), touches.end(), [id](const TouchPoint& t) { return t.id == id; }); };
    // A bystander that lifted is forgotten; one still down never presses.
    std::erase_if(mBystanders, [&isDown](std::int64_t id) { return !isDown(id); });
    if (mLatched)
    {
        const auto held =
            std::find_if(touches.begin(), touches.end(), [this](const TouchPoint& t) { return t.id == mId; });
        if (held == touches.end())
        {
            // This sample reports the release; a new press waits for the next.
            mLatched = false;
            sample.position = mLast;
            return sample;
        }
        // Example: finger 1 is held and 2 lands, so 2 is noted. When 1 lifts, the release is
        // reported and 2 still does not press; once 2 has lifted and been forgotten, its next
        // landing can.
        for (const TouchPoint& touch : touches)
            if (touch.id != mId &&
                std::find(mBystanders.begin(), mBystanders.end(), touch.id) == mBystanders.end())
                mBystanders.push_back(touch.id);
        sample.down = true;
        mLast = held->position;
        sample.position = mLast;
        return sample;
    }
    // The first finger in list order that is not being ignored becomes the pointer. With none, the
    // sample keeps the last known position.
    for (const TouchPoint& touch : touches)
        if (std::find(mBystanders.begin(), mBystanders.end(), touch.id) == mBystanders.end())
        {
            mLatched = true;
            mId = touch.id;
            sample.down = true;
            mLast = touch.position;
            break;
        }
    sample.position = mLast;
    return sample;
}

} // namespace Engine
