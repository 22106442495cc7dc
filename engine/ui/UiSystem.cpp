#include "engine/ui/UiSystem.h"

#include "engine/platform/InputState.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace Engine
{

void UiSystem::Prepare(World& world, glm::ivec2 screenSize)
{
    for (Canvas* canvas : Canvas::RootCanvases(world))
    {
        canvas->SetScreenSize(screenSize);
        canvas->Rebuild();
        canvas->DrawData();
    }
}

void UiSystem::Draw(World& world, IRenderer& renderer)
{
    const glm::ivec2 target = renderer.TargetSize();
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
    if (mInput.TouchCount() > 0)
    {
        sample.down = true;
        mLast = mInput.Touch(0).position;
    }
    sample.position = mLast;
    return sample;
}

} // namespace Engine
