/*
 * Draws evenly spaced poses of an animation in a hidden window and tiles them into one image.
 * RenderFrames brings up the window and renderer, then fills a world with either a template's copy
 * or a rig driven by a one-state controller. From there both routes share one animator, which is
 * set to each pose in turn and rendered, while a callback on the render system reads the pixels
 * back. Compose works on the finished images alone and needs no GL context.
 */
#include "ContactSheet.h"

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/app/Runtime.h"
#include "engine/math/Math.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/rig/RigAssets.h"
#include "engine/rig/RigBuilder.h"
#include "engine/scenes/Resources.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace ContactSheet
{

namespace
{
// Names the single state of the controller built for a bare clip; the state lookup in RenderFrames
// relies on the same name.
constexpr const char* cState = "Clip";
// Pixels between cells and also around the sheet's outer edge.
constexpr int cGap = 2;
} // namespace

std::vector<Engine::Image> RenderFrames(const Options& options, std::string& error)
{
    if (options.frames < 1 || options.cellSize < 16)
    {
        error = "at least one frame of at least 16 pixels";
        return {};
    }
    if (options.view != "side" && options.view != "game")
    {
        error = "the view is \"side\" or \"game\", not \"" + options.view + "\"";
        return {};
    }
    Engine::WindowSettings settings;
    settings.title = "Contact sheet";
    // The window is exactly one cell, so what is read back goes onto the sheet without scaling.
    // High DPI is off for the same reason: on a 2x display a 192 pixel window could otherwise have
    // a 384 pixel framebuffer.
    settings.width = options.cellSize;
    settings.height = options.cellSize;
    settings.hidden = true;
    settings.highDpi = false;
    settings.resizable = false;
    auto window = Engine::Window::Create(settings);
    if (!window || !window->HasGlContext())
    {
        error = "no GL context (set SDL_VIDEODRIVER=offscreen where there is no display)";
        return {};
    }
    auto renderer = Engine::CreateRenderer(window.get());
    if (renderer->IsNull())
    {
        error = "the GL renderer did not start";
        return {};
    }

    // The images outlive the world that produced them. The inner scope tears down the runtime and
    // everything built on it while the renderer and window still exist.
    std::vector<Engine::Image> frames;
    {
        Engine::Runtime runtime;
        Engine::World& world = runtime.GetWorld();
        Engine::AnimationSystem animation(world);
        Engine::RenderSystem render(*renderer);
        Engine::Resources resources(world, options.assetRoot);
        Engine::RegisterAnimationAssets(resources);
        Engine::RegisterRigAssets(resources);

        Engine::Animator* animator = nullptr;
        // Both routes put the figure under this object: a template's copy becomes its child, a rig
        // is built onto it.
        Engine::GameObject& subject = world.CreateObject("Subject");
        if (!options.templatePath.empty())
        {
            Engine::LoadErrors errors;
            Engine::Ref<Engine::GameObject> original = resources.Template(options.templatePath, errors);
            if (!original.IsValid())
            {
                // Only the first load error is passed on, with a general message when the loader
                // gave none.
                error = errors.empty() ? "template \"" + options.templatePath + "\" did not load"
                                       : errors[0].Text();
                return {};
            }
            // The template itself stays untouched; its copy is switched on explicitly, and the
            // animator may sit on a child of it.
            Engine::GameObject* copy = world.Instantiate(*original, &subject.GetTransform());
            copy->SetActive(true);
            animator = copy->GetComponentInChildren<Engine::Animator>();
            if (!animator || !animator->Controller())
            {
                error = "template \"" + options.templatePath + "\" has no animator with a controller";
                return {};
            }
        }
        else
        {
            // The cast has no runtime check, so the type asked of LoadAsset must be the type cast
            // to.
            auto rig = std::static_pointer_cast<const Engine::RigDefinition>(
                resources.LoadAsset(Engine::TypeId::Of<Engine::RigDefinition>(), options.rig, error));
            auto clip = std::static_pointer_cast<const Engine::AnimationClip>(
                resources.LoadAsset(Engine::TypeId::Of<Engine::AnimationClip>(), options.clip, error));
            if (!rig || !clip)
                return {};
            Engine::RigBuilder builder(rig);
            // An out-of-range skin falls back to the nearest one: with three skins, 7 picks index
            // 2 and -1 picks index 0.
            builder.Build(subject, std::clamp(options.skin, 0, static_cast<int>(rig->skins.size()) - 1));
            // A controller of one state that plays the clip.
            auto controller = std::make_shared<Engine::AnimatorController>();
            controller->name = "Contact sheet";
            // The controller must know the parameters the clip's curves drive. Each is added once,
            // even when several curves name it.
            for (const Engine::ParameterCurve& curve : clip->parameterCurves)
                if (controller->FindParameter(curve.parameter) < 0)
                    controller->parameters.push_back(
                        {curve.parameter, 0, Engine::EAnimatorParameterType::Float});
            Engine::AnimatorStateDesc state;
            state.name = cState;
            state.motions.push_back({clip, options.clip, 0.0f});
            controller->states.push_back(std::move(state));
            // Finish runs once the parameters and the state are in place; a non-empty result is
            // its complaint and ends the run.
            if (std::string problem = controller->Finish(); !problem.empty())
            {
                error = problem;
                return {};
            }
            animator = subject.AddComponent<Engine::Animator>(controller);
        }
        // A bare clip ignores `options.state`. A template needs it: left empty, it is reported as
        // a missing state.
        const std::string stateName = options.templatePath.empty() ? cState : options.state;
        if (stateName.empty() || animator->Controller()->FindState(stateName) < 0)
        {
            error = "the animator has no state \"" + stateName + "\"";
            return {};
        }
        // Only the tool moves time: the animation system must not advance
        // the pose between Play and the render.
        animator->SetEnabled(false);

        // A figure about 1.8 high, facing +z. The side view is from the front
        // right, more side than front so that strikes read; the game view
        // sits behind and above at 50 degrees of pitch, as the follow camera
        // does. Both are lit from the front left.
        Engine::GameObject& cameraObject = world.CreateObject("Camera");
        Engine::Camera* camera = cameraObject.AddComponent<Engine::Camera>();
        camera->fieldOfView = 40.0f;
        camera->backgroundColor = Engine::Color(0.82f, 0.84f, 0.88f, 1.0f);
        // The game view drops from 3.9 to the target's 0.9 over 2.5 of distance, and atan(3.0 /
        // 2.5) is about 50 degrees. Moving the camera or its target changes that pitch.
        cameraObject.GetTransform().SetPosition(options.view == "game" ? glm::vec3(0.0f, 3.9f, -2.5f)
                                                                       : glm::vec3(3.6f, 1.5f, 1.8f));
        cameraObject.GetTransform().LookAt({0.0f, 0.9f, 0.0f});
        Engine::GameObject& lightObject = world.CreateObject("Light");
        lightObject.AddComponent<Engine::Light>()->shadows = false;
        lightObject.GetTransform().SetRotation(Engine::Math::FromEuler({50.0f, 150.0f, 0.0f}));

        // Each Render call overwrites this image through the callback. The connection has to stay
        // in scope for the whole loop, or `captured` would stop being refreshed.
        Engine::Image captured;
        Engine::ScopedConnection drawn =
            render.FrameDrawn.Subscribe([&] { captured = renderer->ReadPixels(); });
        // The state has to be playing before its info can be read; whether it loops decides the
        // spacing below.
        const Engine::AnimatorStateInfo info = [&]
        {
            animator->Play(stateName, 0.0f);
            return animator->GetCurrentAnimatorStateInfo();
        }();
        // With 12 frames a loop is cut into 12 steps and ends at 11/12, while a one-shot clip is
        // cut into 11 and ends exactly at 1. The lower bound keeps a single frame from giving zero
        // steps.
        const int steps = info.Loop() ? options.frames : std::max(1, options.frames - 1);
        for (int i = 0; i < options.frames; ++i)
        {
            const float normalized =
                options.frames == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(steps);
            animator->Play(stateName, normalized);
            // A zero advance evaluates the pose at the time just set without moving past it.
            animator->Advance(0.0f);
            render.Render(world);
            frames.push_back(captured);
        }
    }
    return frames;
}

Engine::Image Compose(const std::vector<Engine::Image>& frames, int columns)
{
    Engine::Image sheet;
    if (frames.empty())
        return sheet;
    // Three frames with four columns asked for make three columns, so no column stays empty; zero
    // or less becomes one.
    columns = std::clamp(columns, 1, static_cast<int>(frames.size()));
    // Rounds up so that a part-filled last row counts: 10 frames in 4 columns give (10 + 3) / 4 =
    // 3 rows.
    const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
    const int w = frames[0].width;
    const int h = frames[0].height;
    // One more gap than cells: four cells of 192 make 768 + 5 * 2 = 778 pixels.
    sheet.width = columns * w + (columns + 1) * cGap;
    sheet.height = rows * h + (rows + 1) * cGap;
    // Four bytes per pixel. The fill stays visible in the gaps and in cells that receive no frame.
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height) * 4,
                        40);
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        const Engine::Image& frame = frames[i];
        // The row copies below use the first frame's size, so a frame of another size is left out.
        // Its cell stays blank and later frames keep their places.
        if (frame.width != w || frame.height != h)
            continue;
        // Index 6 in 4 columns of 192 pixel cells is column 2, row 1: x0 = 2 + 2 * 194 = 390 and
        // y0 = 2 + 194 = 196.
        const int x0 = cGap + static_cast<int>(i) % columns * (w + cGap);
        const int y0 = cGap + static_cast<int>(i) / columns * (h + cGap);
        // Copied row by row because a sheet row is longer than a frame row.
        for (int y = 0; y < h; ++y)
            std::memcpy(&sheet.pixels[(static_cast<std::size_t>(y0 + y) * sheet.width + x0) * 4],
                        &frame.pixels[static_cast<std::size_t>(y) * w * 4], static_cast<std::size_t>(w) * 4);
    }
    return sheet;
}

} // namespace ContactSheet
