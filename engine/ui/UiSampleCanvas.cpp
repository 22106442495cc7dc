/*
 * Builds a complete demonstration interface in code and returns handles to its main parts. Build
 * creates the canvas and event system, then uses Builder to add nodes, pictures and labels from
 * back to front, because creation order among siblings becomes draw order. A small animator added
 * at the end holds handles to the ring, countdown, joystick and read-out and updates them each
 * frame. Sprites and translations are optional: without them, plain coloured images and built-in
 * texts remain.
 */
#include "engine/ui/UiSampleCanvas.h"

#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <fmt/format.h>

#include <cmath>

namespace Engine
{

namespace
{
// Keeps the demo alive: the ring counts down every three seconds and the
// read-out shows the stick.
class UiSampleAnimator final : public Component
{
    VL_COMPONENT(UiSampleAnimator)
public:
    static constexpr ETick cTicks = ETick::Update;
    // Handles, filled in by Build after the component is added; Update checks them, so a removed
    // element just stops being updated.
    Ref<UiImage> ring;
    Ref<Text> countdown;
    Ref<Joystick> joystick;
    Ref<Text> readout;

protected:
    void Update() override
    {
        const double t = GetWorld().GetTime().UnscaledTime();
        // Share of the three-second cycle still left, falling from 1 towards 0. At t = 3.5 the
        // remainder is 0.5, so `left` is about 0.83; the countdown takes ceil(2.5) and shows 3. At
        // t = 5.5 it is about 0.17, and ceil(0.5) shows 1.
        const float left = 1.0f - static_cast<float>(std::fmod(t, 3.0) / 3.0);
        if (UiImage* image = ring.Get())
            image->SetFillAmount(left);
        if (Text* number = countdown.Get())
            number->SetText(fmt::format("{}", static_cast<int>(std::ceil(left * 3.0f))));
        // Both ends are needed: the stick as the source and the text as the destination. The + in
        // the format prints a sign for positive values too, as in +0.50.
        if (joystick.IsValid() && readout.IsValid())
            readout->SetText(fmt::format("方向 ({:+.2f}, {:+.2f})  力度 {:.2f}", joystick->Horizontal(),
                                         joystick->Vertical(), joystick->Magnitude()));
    }
};

// Shorthand for the repeated create-and-configure steps. It owns neither the world nor the
// resources, and `resources` may be null.
struct Builder
{
    World& world;
    Resources* resources;

    // Returns null without resources. The load error is dropped on purpose of the signature:
    // Picture treats a missing sprite as a plain image.
    SpritePtr Sprite(const char* name) const
    {
        if (!resources)
            return nullptr;
        std::string error;
        return SpriteAtlas::LoadSprite(*resources, std::string("UI/Atlas/") + name, error);
    }

    // Adds the RectTransform first, so Picture and Label can attach to the same object through
    // rect.Owner(). `size` is a size delta rather than an absolute size, which is why callers with
    // spread anchors pass zero or negative values.
    RectTransform& Node(const char* name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                        glm::vec2 position, glm::vec2 size)
    {
        GameObject& object = world.CreateObject(name, &parent.GetTransform());
        auto* rect = object.AddComponent<RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return *rect;
    }

    UiImage& Picture(RectTransform& rect, const char* sprite, glm::vec4 color = glm::vec4(1.0f),
                     EImageType type = EImageType::Simple)
    {
        auto* image = rect.Owner().AddComponent<UiImage>();
        // Set before the sprite lookup, so an image whose sprite is not found still has its tint.
        image->SetColor(color);
        if (SpritePtr found = Sprite(sprite))
        {
            image->SetSprite(found, std::string("UI/Atlas/") + sprite);
            // Slicing needs a border to cut along; a sprite without one is drawn as Simple
            // instead. The type is touched only when a sprite was found.
            image->SetType(type == EImageType::Sliced && !found->HasBorder() ? EImageType::Simple : type);
        }
        return *image;
    }

    Text& Label(RectTransform& rect, std::string text, float size, glm::vec4 color = glm::vec4(1.0f),
                ETextAnchor alignment = ETextAnchor::MiddleCenter)
    {
        auto* label = rect.Owner().AddComponent<Text>();
        label->SetText(std::move(text));
        label->SetFontSize(size);
        label->SetColor(color);
        label->SetAlignment(alignment);
        return *label;
    }
};
} // namespace

UiSampleCanvas UiSampleCanvas::Build(World& world, Resources* resources, Localization* localization)
{
    // Picks the translation only when a table is given and has the key; otherwise the built-in
    // text is used, so the sample works without localization.
    auto say = [&](const char* key, const char* fallback)
    {
        return localization && localization->HasPhrase(key) ? localization->Translate(key)
                                                            : std::string(fallback);
    };
    Builder b{world, resources};
    UiSampleCanvas sample;

    GameObject& root = world.CreateObject("UI Sample Canvas");
    root.AddComponent<RectTransform>();
    sample.canvas = Ref<Canvas>(root.AddComponent<Canvas>());
    root.AddComponent<CanvasScaler>(); // 1080x1920 reference, scaled by the smaller side
    // Created without a parent, so it is not part of the canvas's tree.
    sample.events = Ref<EventSystem>(world.CreateObject("EventSystem").AddComponent<EventSystem>());

    // Backdrop and a title bar.
    RectTransform& backdrop = b.Node("Backdrop", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The backdrop is the first child of the root, hence drawn behind the rest, and it is kept out
    // of touch handling.
    b.Picture(backdrop, "", {0.09f, 0.13f, 0.27f, 1.0f}).SetRaycastTarget(false);
    RectTransform& header = b.Node("Header", root, {0, 1}, {1, 1}, {0, -150}, {-80, 220});
    b.Picture(header, "panel", glm::vec4(1.0f), EImageType::Sliced);
    RectTransform& titleRect = b.Node("Title", header.Owner(), {0, 0}, {1, 1}, {0, 0}, {-60, 0});
    Text& title = b.Label(titleRect, "正在加载中......(42%)", 64);
    title.SetOutline(true, {0.05f, 0.08f, 0.2f, 0.8f}, 3.0f);
    sample.title = Ref<Text>(&title);

    // The countdown ring with its number.
    RectTransform& ringBack = b.Node("RingBack", root, {0.5f, 1}, {0.5f, 1}, {0, -520}, {300, 300});
    b.Picture(ringBack, "ring", {1, 1, 1, 0.15f}).SetRaycastTarget(false);
    RectTransform& ringRect = b.Node("Ring", ringBack.Owner(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    UiImage& ring = b.Picture(ringRect, "ring", {1.0f, 0.78f, 0.2f, 1.0f});
    // Set here because Picture was called with its default Simple type; the fill settings below
    // belong to Filled.
    ring.SetType(EImageType::Filled);
    ring.SetFillMethod(EFillMethod::Radial360);
    ring.SetFillOrigin(static_cast<int>(EFillOrigin::Top));
    // Starting value only: the animator overwrites it on its first Update, as it does the "3" in
    // the number.
    ring.SetFillAmount(0.42f);
    ring.SetRaycastTarget(false);
    sample.ring = Ref<UiImage>(&ring);
    // Created after Ring under the same parent, so the number is drawn over it.
    RectTransform& numberRect = b.Node("Countdown", ringBack.Owner(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Text& number = b.Label(numberRect, "3", 120);
    number.SetRaycastTarget(false);

    // The button, labelled in Chinese, counting its taps.
    RectTransform& buttonRect = b.Node("PlayButton", root, {0.5f, 1}, {0.5f, 1}, {0, -820}, {560, 170});
    b.Picture(buttonRect, "button_green", glm::vec4(1.0f), EImageType::Sliced);
    auto* button = buttonRect.Owner().AddComponent<Button>();
    button->transition = ETransition::Scale;
    RectTransform& labelRect = b.Node("Label", buttonRect.Owner(), {0, 0}, {1, 1}, {0, 6}, {0, 0});
    Text& label = b.Label(labelRect, say("MainScreen/Play", "开始游戏"), 64);
    label.SetShadow(true, {0.05f, 0.3f, 0.05f, 0.6f}, {0, -4});
    // Touches test the draw list backwards, so the label would be met before the button's image;
    // opting out leaves that image as the target.
    label.SetRaycastTarget(false);
    sample.button = Ref<Button>(button);
    sample.buttonLabel = Ref<Text>(&label);
    // Shared and held by pointer: the callback's captures are const inside its body, but the
    // pointed-to counter can still be raised, and copies of the callback count together.
    auto taps = std::make_shared<int>(0);
    // The bare caption is remembered so each tap rebuilds the text from it. Two taps give "×1" and
    // then "×2", not one suffix after another.
    const std::string play = label.GetText();
    [[maybe_unused]] Connection clicked = button->onClick.Subscribe(
        [labelRef = Ref<Text>(&label), taps, play]
        {
            if (Text* text = labelRef.Get())
                text->SetText(fmt::format("{} ×{}", play, ++*taps));
        });

    // A horizontal scroll list of rewards.
    RectTransform& view = b.Node("RewardList", root, {0, 0.5f}, {1, 0.5f}, {0, -80}, {-80, 260});
    b.Picture(view, "panel", {1, 1, 1, 0.9f}, EImageType::Sliced);
    // Clips the row to the panel; without it, items beyond the edges would be drawn across the
    // screen.
    view.Owner().AddComponent<RectMask>();
    RectTransform& content = b.Node("Content", view.Owner(), {0, 0}, {0, 1}, {0, 0}, {0, 0});
    // The pivot sits on the left edge, matching the left anchors, so the row's position is
    // measured from where it starts.
    content.SetPivot({0, 0.5f});
    auto* row = content.Owner().AddComponent<HorizontalLayoutGroup>();
    row->padding = {30, 30, 20, 20};
    row->spacing = 24;
    row->childAlignment = ETextAnchor::MiddleLeft;
    row->fitContent = true;
    // Twelve items of 200 units with eleven gaps of 24 take 2664 units before padding, far more
    // than the 1080-unit reference width, so there is something to scroll. Amounts run from +50 to
    // +600, with coins on even indices and gems on odd ones.
    for (int i = 0; i < 12; ++i)
    {
        const std::string name = "item" + std::to_string(i);
        RectTransform& item = b.Node(name.c_str(), content.Owner(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {200, 210});
        b.Picture(item, "panel", {0.75f, 0.85f, 1.0f, 1.0f}, EImageType::Sliced);
        RectTransform& icon = b.Node("Icon", item.Owner(), {0.5f, 1}, {0.5f, 1}, {0, -70}, {96, 96});
        b.Picture(icon, i % 2 == 0 ? "coin" : "gem").SetRaycastTarget(false);
        RectTransform& amount = b.Node("Amount", item.Owner(), {0, 0}, {1, 0}, {0, 45}, {0, 60});
        b.Label(amount, fmt::format("+{}", 50 * (i + 1)), 44).SetRaycastTarget(false);
    }
    // Sits on the masked view and is told which child to move.
    auto* scroll = view.Owner().AddComponent<ScrollRect>();
    scroll->content = Ref<RectTransform>(&content);
    sample.list = Ref<ScrollRect>(scroll);

    // The thumb stick over the lower part of the screen.
    RectTransform& area = b.Node("JoystickArea", root, {0, 0}, {1, 0.35f}, {0, 0}, {0, 0});
    b.Picture(area, "", {1, 1, 1, 0}); // invisible, takes the touches
    // The ring is a child of the touch area and the knob a child of the ring, so the knob follows
    // when the ring is moved. Neither takes touches, which leaves them to the area that carries
    // the Joystick.
    RectTransform& ringBase =
        b.Node("JoystickRing", area.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    b.Picture(ringBase, "joystick_ring", {1, 1, 1, 0.9f}).SetRaycastTarget(false);
    RectTransform& knob =
        b.Node("JoystickKnob", ringBase.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {140, 140});
    b.Picture(knob, "joystick_knob").SetRaycastTarget(false);
    auto* stick = area.Owner().AddComponent<Joystick>();
    stick->background = Ref<RectTransform>(&ringBase);
    stick->handle = Ref<RectTransform>(&knob);
    sample.joystick = Ref<Joystick>(stick);
    // Anchored to the 35% line where the joystick area ends and lifted by 40 units; its text stays
    // empty until the animator writes it.
    RectTransform& readoutRect = b.Node("Readout", root, {0, 0.35f}, {1, 0.35f}, {0, 40}, {-80, 60});
    Text& readout = b.Label(readoutRect, "", 40, {0.8f, 0.88f, 1.0f, 1.0f});
    readout.SetRaycastTarget(false);
    sample.readout = Ref<Text>(&readout);

    // Added last because it needs handles to elements built above.
    auto* animator = root.AddComponent<UiSampleAnimator>();
    animator->ring = sample.ring;
    animator->countdown = Ref<Text>(&number);
    animator->joystick = sample.joystick;
    animator->readout = sample.readout;
    return sample;
}

} // namespace Engine
