// A screen-sized canvas of 300 elements, 60 of them Chinese labels, laid
// out and batched as the UI system does before drawing: once with nothing
// changed (the HUD most frames) and once with every label's text changed
// (counters ticking everywhere). No GPU: the figures are the CPU side of a
// frame on the main thread.
#include "bench/BenchRegistry.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/Text.h"

#include <fmt/format.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
using namespace Engine;

constexpr glm::ivec2 cScreen{1080, 1920};

struct UiBenchCanvas
{
    World world;
    // Plain pointers to components that belong to the world's objects, valid while those objects
    // exist. The bench changes texts through them without searching the world.
    std::vector<Text*> labels;

    UiBenchCanvas()
    {
        GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        root.AddComponent<CanvasScaler>();
        // 20 panels, each: a group, a background, a fill bar, 8 icons, 3 labels
        // (one outlined), counted below.
        int made = 0;
        for (int p = 0; p < 20; ++p)
        {
            GameObject& panel = world.CreateObject("panel" + std::to_string(p), &root.GetTransform());
            auto* rect = panel.AddComponent<RectTransform>();
            rect->SetAnchors({0, 1}, {1, 1});
            rect->SetSizeDelta({-40, 90});
            // Panels are 90 high and 95 apart, which leaves gaps of 5; the offsets run from -60
            // for the first to -1865 for the last.
            rect->SetAnchoredPosition({0, -60.0f - 95.0f * p});
            panel.AddComponent<CanvasGroup>();
            panel.AddComponent<UiImage>()->SetColor({0.1f, 0.12f, 0.2f, 0.85f});
            ++made;
            // Makes an object under the current panel and counts it in made, which later decides
            // the number of badges. The caller adds the image or text to the object returned.
            auto child = [&](const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pos,
                             glm::vec2 size) -> GameObject&
            {
                GameObject& object = world.CreateObject(name, &panel.GetTransform());
                auto* r = object.AddComponent<RectTransform>();
                r->SetAnchors(anchorMin, anchorMax);
                r->SetSizeDelta(size);
                r->SetAnchoredPosition(pos);
                ++made;
                return object;
            };
            auto* bar = child("bar", {0.5f, 0}, {0.5f, 0}, {0, 12}, {600, 14}).AddComponent<UiImage>();
            bar->SetType(EImageType::Filled);
            bar->SetFillMethod(EFillMethod::Horizontal);
            // Fill amounts run from 0.3 to 0.87, so no two panels show the same bar.
            bar->SetFillAmount(0.3f + 0.03f * p);
            auto* ring = child("ring", {1, 0.5f}, {1, 0.5f}, {-60, 0}, {70, 70}).AddComponent<UiImage>();
            ring->SetType(EImageType::Filled);
            ring->SetFillAmount(0.6f);
            for (int i = 0; i < 8; ++i)
                child("icon" + std::to_string(i), {0, 0.5f}, {0, 0.5f}, {40.0f + 50.0f * i, 10}, {40, 40})
                    .AddComponent<UiImage>()
                    ->SetColor({1, 0.8f, 0.2f, 1});
            for (int t = 0; t < 3; ++t)
            {
                auto* label = child("label" + std::to_string(t), {0, 0.5f}, {0, 0.5f},
                                    {500.0f + 160.0f * t, 20}, {150, 50})
                                  .AddComponent<Text>();
                label->SetFontSize(30);
                // Starting texts only: the warm-up in the bench replaces them before anything is
                // timed.
                label->SetText(t == 0 ? "第12关" : t == 1 ? "无声击杀+2" : "x3");
                if (t == 0)
                    label->SetOutline(true);
                labels.push_back(label);
            }
        }
        // 20 panels x (1 + 2 + 8 + 3) = 280; 20 more badges make 300.
        for (int b = 0; b < 300 - made; ++b)
        {
            // Since made stays at 280 in this loop, it runs 20 times, placing badges from x = -500
            // to 450.
            GameObject& badge = world.CreateObject("badge", &root.GetTransform());
            auto* r = badge.AddComponent<RectTransform>();
            r->SetSizeDelta({30, 30});
            r->SetAnchoredPosition({-500.0f + 50.0f * b, 900});
            badge.AddComponent<UiImage>();
        }
    }
};

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

VL_BENCH(
    ui,
    "UI canvas of 300 elements (60 Chinese labels): layout and batching, idle and with every text changed")
{
    UiBenchCanvas bench;
    // Without a default font the label figures would mean nothing, so the bench stops with an
    // error before adding any.
    if (!Font::Default())
    {
        std::fprintf(stderr, "ui bench: no Chinese font (fonts-noto-cjk)\n");
        return 1;
    }
    // Warm up: first glyphs of every string the loop will show.
    const char* const cWords[] = {"正在加载中......({}%)", "第{}关", "x{}", "{}/10", "连续击杀+{}"};
    // These are exactly the strings of the timed loop. There the number is frame % 100, and as 100
    // is a multiple of 5 the pattern chosen is the same too: label 4 at frame 237 gets pattern 1
    // with 37, as it does here at n = 37.
    for (int n = 0; n < 100; ++n)
        for (std::size_t i = 0; i < bench.labels.size(); ++i)
            bench.labels[i]->SetText(
                fmt::format(fmt::runtime(cWords[(i + static_cast<std::size_t>(n)) % 5]), n));
    // Lays out the last warm-up texts before the clock starts, so the first idle frame does not
    // pay for them.
    UiSystem::Prepare(bench.world, cScreen);
    UiSystem::Prepare(bench.world, cScreen);

    constexpr int cFrames = 300;
    std::vector<double> idle;
    for (int frame = 0; frame < cFrames; ++frame)
    {
        const auto start = std::chrono::steady_clock::now();
        // Nothing is touched between these calls, so each sample is the cost of an unchanged
        // canvas.
        UiSystem::Prepare(bench.world, cScreen);
        idle.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    }
    std::vector<double> changed;
    for (int frame = 0; frame < cFrames; ++frame)
    {
        // The clock starts ahead of the text changes, so formatting and SetText are counted along
        // with Prepare.
        const auto start = std::chrono::steady_clock::now();
        // Pattern and number both move on each frame, so no label keeps its previous text, not
        // even on frame 0 after the warm-up's n = 99.
        for (std::size_t i = 0; i < bench.labels.size(); ++i)
            bench.labels[i]->SetText(
                fmt::format(fmt::runtime(cWords[(i + static_cast<std::size_t>(frame)) % 5]), frame % 100));
        UiSystem::Prepare(bench.world, cScreen);
        changed.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    }
    out.Add("idle_300_ms", Bench::Median(idle));
    out.Add("all_text_changed_ms", Bench::Median(changed));
    // The median hides occasional slow frames; the 95th percentile shows the level that about 15
    // of the 300 frames exceed.
    out.Add("all_text_changed_p95_ms", Bench::Percentile(changed, 0.95));
    return 0;
}
