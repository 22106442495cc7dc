// hud_frame_ms: the in-game HUD as the main scene lays it out — the level
// label, the fever bar rising and beating, a bomb countdown running and five
// kill reports rising and fading at once — on a 1080x1920 canvas with the
// game's font and atlas. Per frame: the HUD's own updates, its tweens and
// the canvas's layout and batching, the interface's share of a frame on
// the main thread (no GPU).

#include "bench/ScreensBenchStages.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/content/Resources.h"
#include "engine/core/TypeId.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/SpriteAtlas.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/Text.h"
#include "game/Opponents/Bomb/BombCountdownView.h"
#include "game/Opponents/Bomb/RemoteController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Screens/FeverBarAnimator.h"
#include "game/Screens/GameplayScreenController.h"
#include "game/Screens/InfoReport.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Bench::Screens
{

namespace
{

using Clock = std::chrono::steady_clock;
using DefaultNamespace::ExtraType;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The bench's whole scene and the services it runs on. `runtime` comes first because `resources`
// and `context` are constructed from its world, and members are initialised in declaration order.
// The raw pointers refer to components that live in that world and are not owned here.
struct Hud
{
    Engine::Runtime runtime;
    std::shared_ptr<Engine::TweenManager> tweens = std::make_shared<Engine::TweenManager>();
    Engine::Resources resources{runtime.GetWorld(), "assets"};
    Engine::Container context{runtime.GetWorld(), "HudBench"};
    std::shared_ptr<Engine::Font> font;
    Engine::Canvas* canvas = nullptr;
    DefaultNamespace::GameplayScreenController* hud = nullptr;
    DefaultNamespace::BombCountdownView* countdown = nullptr;

    // Makes an object with a RectTransform whose two anchors are the same point. A null parent
    // puts it at the top of the world, which is used for the canvas root alone.
    Engine::GameObject& Node(const char* name, Engine::GameObject* parent, glm::vec2 anchor, glm::vec2 at,
                             glm::vec2 size)
    {
        Engine::GameObject& node =
            runtime.GetWorld().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        auto* rect = node.AddComponent<Engine::RectTransform>();
        rect->SetAnchors(anchor, anchor);
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta(size);
        return node;
    }
    // Gives the node an image and looks its sprite up under the atlas folder, so "ring" is loaded
    // as "UI/Atlas/ring". When the sprite is not found the error text is dropped and the image is
    // returned without one, so a lookup that fails does not stop the build.
    Engine::UiImage* Image(Engine::GameObject& node, const char* sprite)
    {
        auto* image = node.AddComponent<Engine::UiImage>();
        std::string error;
        const std::string path = std::string("UI/Atlas/") + sprite;
        if (auto found = Engine::SpriteAtlas::LoadSprite(resources, path, error))
            image->SetSprite(found, path);
        return image;
    }
    // Adds an outlined, centred text. Without a font the label is still made and returned;
    // HudFrame checks `font` at the end and reports the failure through its result.
    Engine::Text* Label(Engine::GameObject& node, int size)
    {
        auto* text = node.AddComponent<Engine::Text>();
        if (font)
            text->SetFont(font, "Fonts/NotoSansSC-Bold");
        text->SetFontSize(static_cast<float>(size));
        text->SetAlignment(Engine::ETextAnchor::MiddleCenter);
        text->SetOutline(true, {0.1f, 0.06f, 0.2f, 0.9f}, 4.0f);
        return text;
    }

    // Builds the HUD in a fixed order: services, the inactive object tree, the references between
    // components, injection, activation, and one frame to settle. Components added to the tree
    // must be wired before the injection loop.
    Hud()
    {
        // Fixes the simulated step whatever the real speed of the machine, which lets HudFrame
        // count time in frames: 120 of them are two seconds.
        runtime.GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        runtime.SetTweens(tweens.get());
        context.BindInstance(tweens);
        std::string error;
        // The cast is unchecked and relies on the asset having been requested by Font's own type
        // id. A null result stays null through the cast.
        font = std::static_pointer_cast<Engine::Font>(
            resources.LoadAsset(Engine::TypeId::Of<Engine::Font>(), "Fonts/NotoSansSC-Bold", error));

        Engine::GameObject& root = Node("Canvas", nullptr, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
        // The tree stays inactive while it is put together, so its components do not become active
        // with references and injected services still unset.
        root.SetActive(false);
        canvas = root.AddComponent<Engine::Canvas>();
        canvas->SetScreenSize({1080, 1920});
        root.AddComponent<Engine::CanvasScaler>();
        Engine::GameObject& screen = Node("Gameplay Screen", &root, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
        screen.AddComponent<Engine::CanvasGroup>();
        hud = screen.AddComponent<DefaultNamespace::GameplayScreenController>();

        Engine::GameObject& level = Node("Level", &screen, {0.5f, 1}, {0, -170}, {700, 130});
        Label(level, 84)->SetText("第5关");
        Engine::GameObject& fever = Node("Fever", &screen, {0.5f, 1}, {0, -292}, {620, 76});
        Engine::GameObject& bar = Node("Bar", &fever, {0.5f, 0.5f}, {0, 0}, {620, 76});
        Engine::GameObject& body = Node("Body", &bar, {0.5f, 0.5f}, {0, 0}, {620, 76});
        auto* animator = body.AddComponent<DefaultNamespace::FeverBarAnimator>();
        animator->bar = Engine::Ref<Engine::RectTransform>(body.GetComponent<Engine::RectTransform>());
        Engine::GameObject& glow = Node("Glow", &body, {0.5f, 0.5f}, {0, 0}, {710, 166});
        animator->glow = Engine::Ref<Engine::UiImage>(Image(glow, "hud_glow"));
        Image(Node("Back", &body, {0.5f, 0.5f}, {0, 0}, {620, 76}), "bar_back");
        Engine::UiImage* fill = Image(Node("Fill", &body, {0.5f, 0.5f}, {0, 0}, {606, 62}), "bar_fill");
        fill->SetType(Engine::EImageType::Filled);
        Label(Node("Caption", &body, {0.5f, 0.5f}, {0, 0}, {620, 76}), 40)->SetText("狂热");
        Image(Node("Flame", &body, {0, 0.5f}, {-6, 6}, {84, 98}), "hud_flame");
        Engine::GameObject& reports = Node("Reports", &screen, {0.5f, 0.5f}, {0, 120}, {10, 10});
        Engine::GameObject& item = Node("Report", &reports, {0.5f, 0.5f}, {0, 0}, {760, 120});
        // Inactive in its own right, so activating the root later does not show it. The controller
        // receives it as `reportItem`.
        item.SetActive(false);
        auto* report = item.AddComponent<DefaultNamespace::InfoReport>();
        report->cg = Engine::Ref<Engine::CanvasGroup>(item.AddComponent<Engine::CanvasGroup>());
        report->reportMsg =
            Engine::Ref<Engine::Text>(Label(Node("Text", &item, {0.5f, 0.5f}, {0, 0}, {760, 120}), 64));

        // The controller works on these references, so they are set before it is injected and
        // activated.
        hud->feverFillImage = Engine::Ref<Engine::UiImage>(fill);
        hud->feverContainer = fever.GetRef();
        hud->feverBar = bar.GetRef();
        hud->feverAnimator = Engine::Ref<DefaultNamespace::FeverBarAnimator>(animator);
        hud->reportRoot = reports.GetRef();
        hud->reportItem = Engine::Ref<DefaultNamespace::InfoReport>(report);

        // A child of the root beside the gameplay screen, not inside it, so the screen's
        // CanvasGroup is not one of its ancestors.
        Engine::GameObject& ring = Node("Bomb Countdown", &root, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
        countdown = ring.AddComponent<DefaultNamespace::BombCountdownView>();
        Engine::GameObject& timer = Node("Timer", &ring, {0.5f, 0.5f}, {330, 420}, {220, 220});
        Engine::UiImage* ringImage = Image(timer, "ring");
        ringImage->SetType(Engine::EImageType::Filled);
        ringImage->SetFillMethod(Engine::EFillMethod::Radial360);
        Image(Node("Back", &timer, {0.5f, 0.5f}, {0, 0}, {156, 156}), "hud_disc");
        Engine::Text* seconds = Label(Node("Seconds", &timer, {0.5f, 0.5f}, {0, 0}, {220, 220}), 96);
        countdown->timer = timer.GetRef();
        countdown->timerImg = Engine::Ref<Engine::UiImage>(ringImage);
        countdown->timerTxt = Engine::Ref<Engine::Text>(seconds);

        // Passing true includes inactive objects. It is needed here: the root is still inactive,
        // and so is the report item.
        for (Engine::Component* component : root.GetComponentsInChildren<Engine::Component>(true))
            context.InjectComponent(*component);
        root.SetActive(true);
        // Lets the newly activated components have a first frame before HudFrame calls into them.
        runtime.RunFrame(0.0f);
    }
};

} // namespace

// Drives the HUD for 120 warm-up and 1,800 measured frames. Reports and the countdown are
// triggered through static events, while the fever bar is set by direct calls. The figures are
// added even when the result is 1.
int HudFrame(Output& out)
{
    // The logging switch is global, so its earlier state is kept and put back after the loop. It
    // goes off before the HUD is built, which silences construction too.
    const bool logging = Engine::Log::IsEnabled();
    Engine::Log::SetEnabled(false);
    Hud bench;
    const ExtraType extras[] = {ExtraType::quietkill, ExtraType::multiKill, ExtraType::boomKill,
                                ExtraType::avoidBullet, ExtraType::defend};
    bench.hud->PlayFeverBarPoundQuick();
    std::vector<double> frames;
    std::size_t mostInUse = 0;
    constexpr int cWarmUp = 120;
    constexpr int cFrames = 1800;
    // Reports are raised on frames 0, 120, ... 1800, which makes 16 bursts, the first of them in
    // the warm-up. Raising them happens before the clock starts; the frames they then live through
    // are timed.
    for (int frame = 0; frame < cWarmUp + cFrames; ++frame)
    {
        // Five reports every two seconds: five in the air at any moment.
        if (frame % 120 == 0)
            for (ExtraType extra : extras)
                DefaultNamespace::ComputerPlayerController::ComputerPlayerExtra.Invoke(extra);
        // Begins a new countdown whenever the last one has ended, so that one is running while
        // frames are measured.
        if (!bench.countdown->IsCounting())
            DefaultNamespace::RemoteController::BeginTimer.Invoke(3.0f);
        const auto start = Clock::now();
        // The fever rises a little every frame and drops now and then.
        bench.hud->OnFeverChanged(std::fmod(static_cast<float>(frame) / 600.0f, 1.0f));
        bench.runtime.RunFrame(0.0f);
        // Layout and batching are called by hand inside the timed part, and the draw data is
        // discarded because nothing is rendered.
        bench.canvas->Rebuild();
        bench.canvas->DrawData();
        const double ms = MsSince(start);
        // Warm-up frames do the same work but leave neither a sample nor a report count, so
        // exactly 1,800 samples go into the median and the 95th percentile.
        if (frame >= cWarmUp)
        {
            frames.push_back(ms);
            mostInUse = std::max(mostInUse, bench.hud->ReportsInUse());
        }
    }
    Engine::Log::SetEnabled(logging);
    out.Add("hud_frame_ms", Median(frames));
    out.Add("hud_frame_p95_ms", Percentile(frames, 0.95));
    out.Add("hud_reports_in_air", static_cast<double>(mostInUse));
    out.Add("hud_report_popups_made", static_cast<double>(bench.hud->ReportsCreated()));
    // What the canvas drew in the last frame: the figure is of a full HUD.
    out.Add("hud_graphics", static_cast<double>(bench.canvas->GraphicCount()));
    // The figure only means something when the five were up together.
    return mostInUse >= 5 && bench.font ? 0 : 1;
}

} // namespace Bench::Screens
