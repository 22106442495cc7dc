/*
 * Builds the whole ad overlay once in Awake and afterwards shows one full-screen page at a time by
 * switching parts of that tree on and off. The Show methods set the page, its tag and its timer
 * and then call Refresh, which works out visibility and texts from that state; Update advances the
 * timer of the two ad pages and refreshes again. Button clicks come back through handlers that
 * raise the view's events. The banner and the native cards hang on the same canvas beside the page
 * and do not touch its state.
 */
#include "game/Services/AdOverlayView.h"

#include "engine/container/Container.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/scenes/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace DefaultNamespace
{

namespace
{
// Colours are RGBA from 0 to 1; at 0.94 alpha the backdrop still lets a trace of the game through.
constexpr glm::vec4 cBackdrop{0.03f, 0.04f, 0.09f, 0.94f};
constexpr glm::vec4 cCard{0.16f, 0.22f, 0.42f, 1.0f};
constexpr glm::vec4 cGold{1.0f, 0.84f, 0.3f, 1.0f};
constexpr glm::vec4 cBadge{0.0f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 cWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 cSoft{0.82f, 0.87f, 1.0f, 1.0f};
} // namespace

// References into the tree that Build creates. They are Refs, so a part destroyed with its parent
// can be noticed by its users. The header only declares the type, which keeps these details out of
// it.
struct AdOverlayView::Parts
{
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::GameObject> fullScreen;
    Engine::Ref<Engine::GameObject> adCard;
    Engine::Ref<Engine::Text> headline;
    Engine::Ref<Engine::Text> body;
    // The picture and the art share one spot on the card: a rewarded page shows the first, an
    // interstitial the second.
    Engine::Ref<Engine::UiImage> picture;
    Engine::Ref<Engine::UiImage> art;
    Engine::Ref<Engine::Text> countdown;
    Engine::Ref<Engine::GameObject> close;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::GameObject> progress;
    Engine::Ref<Engine::UiImage> progressFill;
    Engine::Ref<Engine::Text> hint;
    Engine::Ref<Engine::GameObject> exitPanel;
    Engine::Ref<Engine::GameObject> privacyPanel;
    Engine::Ref<Engine::Button> exitConfirm;
    Engine::Ref<Engine::Button> exitCancel;
    Engine::Ref<Engine::GameObject> banner;
    Engine::Ref<Engine::GameObject> nativeRoot;
};

namespace
{
// Builds the overlay's tree; sprites from the UI atlas when there are
// resources, plain colour blocks otherwise (tests).
struct Builder
{
    Engine::World& world;
    Engine::Resources* resources;

    // Adds a child laid out by its anchors. The size is a delta: with equal anchors it is the size
    // itself, with stretched ones it is added to the parent's extent. The headline's {-80, 120} on
    // the 900-wide card therefore gives 820 by 120.
    Engine::RectTransform& Node(const char* name, Engine::GameObject& parent, glm::vec2 anchorMin,
                                glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size) const
    {
        Engine::GameObject& object = world.CreateObject(name, &parent.GetTransform());
        auto* rect = object.AddComponent<Engine::RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return *rect;
    }

    // An empty sprite name, absent resources or a sprite that cannot be loaded all leave a plain
    // block of the given colour. Touches are off by default, so decoration does not block what
    // lies under it.
    Engine::UiImage& Picture(Engine::RectTransform& rect, const char* sprite, glm::vec4 color,
                             bool takesTouches = false) const
    {
        auto* image = rect.Owner().AddComponent<Engine::UiImage>();
        image->SetColor(color);
        image->SetRaycastTarget(takesTouches);
        if (resources && *sprite)
        {
            std::string error;
            const std::string path = std::string("UI/Atlas/") + sprite;
            if (Engine::SpritePtr found = Engine::SpriteAtlas::LoadSprite(*resources, path, error))
            {
                image->SetSprite(found, path);
                // A sprite with a border is sliced, so its edges keep their shape when the
                // rectangle is larger than the sprite.
                image->SetType(found->HasBorder() ? Engine::EImageType::Sliced : Engine::EImageType::Simple);
            }
        }
        return *image;
    }

    Engine::Text& Label(Engine::RectTransform& rect, float size, glm::vec4 color,
                        Engine::ETextAnchor alignment = Engine::ETextAnchor::MiddleCenter) const
    {
        auto* label = rect.Owner().AddComponent<Engine::Text>();
        label->SetFontSize(size);
        label->SetColor(color);
        label->SetAlignment(alignment);
        // A label must not catch touches, or a tap on a button's caption would hit the text
        // instead of the button's image.
        label->SetRaycastTarget(false);
        return *label;
    }

    // Adds the button alone. The same rectangle also needs a picture that takes touches, which
    // each caller adds beforehand.
    Engine::Button& Press(Engine::RectTransform& rect) const
    {
        auto* button = rect.Owner().AddComponent<Engine::Button>();
        button->transition = Engine::ETransition::Scale;
        return *button;
    }
};
} // namespace

void AdOverlayView::Inject(Engine::Injection& injection)
{
    injection.Optional(mResources);
    injection.Optional(mTexts);
}

void AdOverlayView::Awake()
{
    Build();
}

void AdOverlayView::OnDestroy()
{
    // The click handlers capture this, so they are cut before the view goes away.
    mCloseClicked.Disconnect();
    mConfirmClicked.Disconnect();
    mCancelClicked.Disconnect();
}

std::string AdOverlayView::Say(const char* key, const std::string& tokenName,
                               const std::string& tokenValue) const
{
    // Without localization the key itself becomes the text, and the tokens are ignored.
    if (!mTexts)
        return key;
    Engine::Localization::Tokens tokens;
    if (!tokenName.empty())
        tokens.emplace_back(tokenName, tokenValue);
    return mTexts->Translate(key, tokens);
}

void AdOverlayView::Build()
{
    mParts = std::make_shared<Parts>();
    Parts& p = *mParts;
    const Builder b{GetWorld(), mResources.get()};

    Engine::GameObject& root = GetWorld().CreateObject("Ad Overlay Canvas", &GetTransform());
    root.AddComponent<Engine::RectTransform>();
    auto* canvas = root.AddComponent<Engine::Canvas>();
    canvas->sortingOrder = cSortingOrder;
    root.AddComponent<Engine::CanvasScaler>();
    p.canvas = canvas;

    // Full-screen pages: a backdrop that swallows every touch meant for
    // the game, the ad's card, and the controls above it.
    Engine::RectTransform& full = b.Node("FullScreen", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    p.fullScreen = &full.Owner();
    b.Picture(full, "", cBackdrop, true);

    Engine::RectTransform& card =
        b.Node("AdCard", full.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {900, 1060});
    p.adCard = &card.Owner();
    b.Picture(card, "panel", cCard);
    Engine::RectTransform& badge = b.Node("Badge", card.Owner(), {0, 1}, {0, 1}, {110, -60}, {150, 64});
    b.Picture(badge, "", cBadge);
    b.Label(b.Node("Text", badge.Owner(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), 36, cWhite)
        .SetText(Say("Ads/Badge"));
    p.headline = &b.Label(b.Node("Headline", card.Owner(), {0, 1}, {1, 1}, {0, -200}, {-80, 120}), 76, cGold);
    p.headline->SetOutline(true, {0.05f, 0.05f, 0.15f, 0.8f}, 3.0f);
    p.picture = &b.Picture(b.Node("Picture", card.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {300, 300}),
                           "icon_video", cWhite);
    p.art = &b.Picture(b.Node("Art", card.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {320, 320}), "gem",
                       cWhite);
    p.body = &b.Label(b.Node("Body", card.Owner(), {0, 0}, {1, 0}, {0, 250}, {-120, 110}), 44, cSoft);

    Engine::RectTransform& bar = b.Node("Progress", card.Owner(), {0.5f, 0}, {0.5f, 0}, {0, 130}, {720, 48});
    p.progress = &bar.Owner();
    b.Picture(bar, "bar_back", {0.1f, 0.12f, 0.25f, 1.0f});
    Engine::UiImage& fill =
        b.Picture(b.Node("Fill", bar.Owner(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "bar_fill", cGold);
    // Set after Picture, which picks sliced or simple for a sprite it finds and would otherwise
    // undo the filled type that the progress amount depends on.
    fill.SetType(Engine::EImageType::Filled);
    fill.SetFillMethod(Engine::EFillMethod::Horizontal);
    fill.SetFillAmount(0.0f);
    p.progressFill = &fill;

    // Belongs to the page rather than the card and sits below it: the card ends 450 units under
    // the middle (80 - 530), and the hint starts at 515 (-560 + 45).
    p.hint = &b.Label(b.Node("Hint", full.Owner(), {0, 0.5f}, {1, 0.5f}, {0, -560}, {-120, 90}), 46, cWhite);

    // Right-aligned so that it ends beside the close button whatever its length: its right edge is
    // at -330 + 180 = -150, and the button begins at -90 - 55 = -145.
    p.countdown = &b.Label(b.Node("Countdown", full.Owner(), {1, 1}, {1, 1}, {-330, -150}, {360, 80}), 42,
                           cWhite, Engine::ETextAnchor::MiddleRight);
    Engine::RectTransform& close = b.Node("Close", full.Owner(), {1, 1}, {1, 1}, {-90, -150}, {110, 110});
    b.Picture(close, "", {0, 0, 0, 0.5f}, true);
    b.Picture(b.Node("Icon", close.Owner(), {0, 0}, {1, 1}, {0, 0}, {-24, -24}), "icon_close", cWhite);
    p.close = &close.Owner();
    p.closeButton = &b.Press(close);

    // The store's exit dialog.
    Engine::RectTransform& exit =
        b.Node("ExitDialog", full.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 620});
    p.exitPanel = &exit.Owner();
    b.Picture(exit, "panel", cCard);
    b.Label(b.Node("Title", exit.Owner(), {0, 1}, {1, 1}, {0, -170}, {-80, 140}), 60, cWhite)
        .SetText(Say("QuitDialog/Title"));
    Engine::RectTransform& confirm =
        b.Node("Confirm", exit.Owner(), {0.5f, 0}, {0.5f, 0}, {-190, 140}, {330, 130});
    b.Picture(confirm, "button_orange", cWhite, true);
    b.Label(b.Node("Label", confirm.Owner(), {0, 0}, {1, 1}, {0, 4}, {0, 0}), 52, cWhite)
        .SetText(Say("QuitDialog/Confirm"));
    p.exitConfirm = &b.Press(confirm);
    Engine::RectTransform& cancel =
        b.Node("Cancel", exit.Owner(), {0.5f, 0}, {0.5f, 0}, {190, 140}, {330, 130});
    b.Picture(cancel, "button_green", cWhite, true);
    b.Label(b.Node("Label", cancel.Owner(), {0, 0}, {1, 1}, {0, 4}, {0, 0}), 52, cWhite)
        .SetText(Say("QuitDialog/Cancel"));
    p.exitCancel = &b.Press(cancel);

    // The channel's privacy policy page.
    Engine::RectTransform& privacy =
        b.Node("PrivacyPolicy", full.Owner(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {900, 860});
    p.privacyPanel = &privacy.Owner();
    b.Picture(privacy, "panel", cCard);
    b.Label(b.Node("Title", privacy.Owner(), {0, 1}, {1, 1}, {0, -120}, {-80, 120}), 64, cGold)
        .SetText(Say("Settings/Privacy"));
    // Stretched to the panel less its margins, 760 by 560, and moved 60 down to clear the title:
    // the title ends 250 above the panel's middle, and this text starts at 220.
    Engine::Text& policy = b.Label(b.Node("Text", privacy.Owner(), {0, 0}, {1, 1}, {0, -60}, {-140, -300}),
                                   42, cSoft, Engine::ETextAnchor::UpperLeft);
    policy.SetText(Say("Privacy/Text"));
    policy.SetLineSpacing(1.3f);

    // The banner strip: it takes its own taps, like a real one, and leaves
    // the rest of the screen to the game.
    Engine::RectTransform& banner = b.Node("Banner", root, {0, 0}, {1, 0}, {0, 85}, {0, 170});
    p.banner = &banner.Owner();
    b.Picture(banner, "", {0.07f, 0.09f, 0.18f, 0.96f}, true);
    Engine::RectTransform& bannerBadge =
        b.Node("Badge", banner.Owner(), {0, 1}, {0, 1}, {60, -30}, {100, 44});
    b.Picture(bannerBadge, "", cBadge);
    b.Label(b.Node("Text", bannerBadge.Owner(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), 28, cWhite)
        .SetText(Say("Ads/Badge"));
    b.Picture(b.Node("Icon", banner.Owner(), {0, 0.5f}, {0, 0.5f}, {190, -6}, {110, 110}), "gem", cWhite);
    b.Label(b.Node("Text", banner.Owner(), {0, 0}, {1, 1}, {120, -6}, {-320, 0}), 44, cSoft)
        .SetText(Say("Ads/Banner"));

    // A node without size in the canvas's lower left corner, so the positions of native cards are
    // measured from that corner.
    Engine::RectTransform& natives = b.Node("Natives", root, {0, 0}, {0, 0}, {0, 0}, {0, 0});
    natives.SetPivot({0, 0});
    p.nativeRoot = &natives.Owner();

    mCloseClicked = p.closeButton->onClick.Subscribe([this] { OnClose(); });
    mConfirmClicked = p.exitConfirm->onClick.Subscribe(
        [this]
        {
            // The page comes down before the event goes out. In the opposite order, a page opened
            // by a listener would be taken down again right away.
            HidePage();
            ExitConfirmed.Invoke();
        });
    mCancelClicked = p.exitCancel->onClick.Subscribe(
        [this]
        {
            HidePage();
            ExitCancelled.Invoke();
        });

    // No page is open yet, so the tree starts hidden; Refresh and SetBannerVisible switch these
    // two on.
    p.fullScreen->SetActive(false);
    p.banner->SetActive(false);
}

// Replaces whatever page is up without raising an event for it.
void AdOverlayView::ShowInterstitial(const std::string& tag, float seconds)
{
    mPage = EPage::Interstitial;
    mTag = tag;
    // NaN, infinite and negative lengths all become 0, which makes the ad over at once. This also
    // keeps the conversion to whole seconds in Refresh away from NaN and infinity.
    mDuration = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    mElapsed = 0.0f;
    // The seconds left are never negative, so -1 makes the next Refresh write the texts, even if
    // the previous ad stopped on the same number.
    mShownSeconds = -1;
    Parts& p = *mParts;
    p.headline->SetText(Say("Ads/Interstitial"));
    p.body->SetText(Say("Ads/Sponsor", "TAG", tag));
    p.picture->Owner().SetActive(false);
    p.art->Owner().SetActive(true);
    Refresh();
}

void AdOverlayView::ShowRewarded(const std::string& tag, float seconds)
{
    mPage = EPage::Rewarded;
    mTag = tag;
    // Bounded as for an interstitial; a length of 0 means the reward counts as earned from the
    // first moment.
    mDuration = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    mElapsed = 0.0f;
    mShownSeconds = -1;
    Parts& p = *mParts;
    p.headline->SetText(Say("Ads/Rewarded"));
    p.body->SetText(Say("Ads/Sponsor", "TAG", tag));
    p.picture->Owner().SetActive(true);
    p.art->Owner().SetActive(false);
    Refresh();
}

void AdOverlayView::ShowPrivacyPolicy()
{
    mPage = EPage::PrivacyPolicy;
    mTag.clear();
    // Update skips this page. The zeros keep Elapsed from reporting the time of an earlier ad.
    mDuration = mElapsed = 0.0f;
    Refresh();
}

// This page has no close button, so the player answers with confirm or cancel.
void AdOverlayView::ShowExitDialog()
{
    mPage = EPage::ExitDialog;
    mTag.clear();
    mDuration = mElapsed = 0.0f;
    Refresh();
}

// Leaves the timer as it was: Elapsed still gives the last ad's time, while IsRewardEarned turns
// false because it also tests the page.
void AdOverlayView::HidePage()
{
    mPage = EPage::None;
    mTag.clear();
    Refresh();
}

void AdOverlayView::Update()
{
    if (mPage != EPage::Interstitial && mPage != EPage::Rewarded)
        return;
    // Capped at the duration, so the remaining time never drops below zero and the bar stops at
    // exactly full: in a 5 second ad, 4.99 plus a frame of 0.02 gives 5.
    mElapsed = std::min(mDuration, mElapsed + GetWorld().GetTime().UnscaledDeltaTime());
    Refresh();
}

// Sets the visibility of the page's parts from the current page and timer, without regard to the
// page shown before. Callers therefore change the state first and call this last.
void AdOverlayView::Refresh()
{
    Parts& p = *mParts;
    const bool ad = mPage == EPage::Interstitial || mPage == EPage::Rewarded;
    p.fullScreen->SetActive(mPage != EPage::None);
    p.adCard->SetActive(ad);
    p.exitPanel->SetActive(mPage == EPage::ExitDialog);
    p.privacyPanel->SetActive(mPage == EPage::PrivacyPolicy);
    p.progress->SetActive(mPage == EPage::Rewarded);
    p.hint->Owner().SetActive(mPage == EPage::Rewarded);
    p.countdown->Owner().SetActive(ad);
    if (!ad)
    {
        // Among the pages without a timer, only the privacy policy has a close button. The return
        // skips the countdown work, which applies to ads alone.
        p.close->SetActive(mPage == EPage::PrivacyPolicy);
        return;
    }
    const bool over = mElapsed >= mDuration;
    // Rounded up, so 4.2 seconds left reads as 5 and 0.3 as 1. It becomes 0 only when the ad is
    // over, which makes the end a change of number too.
    const int left = static_cast<int>(std::ceil(mDuration - mElapsed));
    p.close->SetActive(mPage == EPage::Rewarded || over);
    if (mPage == EPage::Rewarded)
    {
        // The bar moves on each refresh, unlike the texts. A zero length shows a full bar and
        // avoids dividing by zero.
        p.progressFill->SetFillAmount(mDuration > 0.0f ? mElapsed / mDuration : 1.0f);
        // The texts are translated and set only when the whole second changes, not on each frame.
        // The step to 0 also swaps the hint and empties the countdown.
        if (left != mShownSeconds)
        {
            p.hint->SetText(Say(over ? "Ads/RewardEarned" : "Ads/WatchToEnd"));
            p.countdown->SetText(over ? std::string()
                                      : Say("Ads/SecondsLeft", "SECONDS", std::to_string(left)));
        }
    }
    else if (left != mShownSeconds)
        p.countdown->SetText(over ? std::string() : Say("Ads/CloseIn", "SECONDS", std::to_string(left)));
    // Kept for both kinds of ad, after the comparisons above have used the old value.
    mShownSeconds = left;
}

// One close button serves three pages, so the page decides what a click means and which event
// follows.
void AdOverlayView::OnClose()
{
    if (mPage == EPage::PrivacyPolicy)
    {
        HidePage();
        PrivacyPolicyClosed.Invoke();
        return;
    }
    // With no page up, or with the exit dialog open, a click has nothing to close.
    if (mPage != EPage::Interstitial && mPage != EPage::Rewarded)
        return;
    const bool ranItsCourse = mElapsed >= mDuration;
    // An interstitial's close only exists once its countdown is over.
    if (mPage == EPage::Interstitial && !ranItsCourse)
        return;
    HidePage();
    // An interstitial gets here only with true. A 30 second rewarded ad closed after 12 seconds
    // sends false.
    Closed.Invoke(ranItsCourse);
}

void AdOverlayView::SetBannerVisible(bool visible)
{
    // Needs the tree, so it may be called only after Awake has built it; the same holds for the
    // page and native methods that use the parts.
    mParts->banner->SetActive(visible);
}

bool AdOverlayView::IsBannerVisible() const
{
    // Asks about the whole hierarchy, so a banner that is switched on under an inactive overlay
    // does not count as visible. Before the tree is built the answer is false.
    return mParts && mParts->banner.IsValid() && mParts->banner->IsActiveInHierarchy();
}

void AdOverlayView::ShowNative(const std::string& tag, const Engine::UiRect& screenRect)
{
    // A tag owns at most one card, so showing it again replaces the old card, with its new
    // rectangle.
    HideNative(tag);
    Parts& p = *mParts;
    // The rectangle is in screen units and the layout in canvas units: at a scale of 2, a card at
    // (100, 200) sized 400 by 300 becomes (50, 100) and 200 by 150. The lower bound prevents a
    // division by zero.
    const float scale = std::max(p.canvas->ScaleFactor(), 1e-4f);
    const Builder b{GetWorld(), mResources.get()};
    Engine::RectTransform& card =
        b.Node("Native", *p.nativeRoot, {0, 0}, {0, 0}, screenRect.position / scale, screenRect.size / scale);
    // The rectangle's position is its lower left corner, so the pivot moves there. The position is
    // then set again, as Node applied it with the pivot the card had before.
    card.SetPivot({0, 0});
    card.SetAnchoredPosition(screenRect.position / scale);
    // The card takes touches, so taps on it do not fall through to the game beneath.
    b.Picture(card, "panel", cCard, true);
    Engine::RectTransform& badge = b.Node("Badge", card.Owner(), {0, 1}, {0, 1}, {60, -28}, {100, 44});
    b.Picture(badge, "", cBadge);
    b.Label(b.Node("Text", badge.Owner(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), 28, cWhite)
        .SetText(Say("Ads/Badge"));
    b.Label(b.Node("Text", card.Owner(), {0, 0}, {1, 1}, {0, 0}, {-60, -40}), 40, cSoft)
        .SetText(Say("Ads/Native"));
    mNatives[tag] = &card.Owner();
}

// An unknown tag is ignored, which lets ShowNative call this without checking first.
void AdOverlayView::HideNative(const std::string& tag)
{
    const auto found = mNatives.find(tag);
    if (found == mNatives.end())
        return;
    // The card may already have been destroyed elsewhere; in that case only the map entry is left
    // to remove.
    if (Engine::GameObject* card = found->second.Get())
        GetWorld().Destroy(*card);
    mNatives.erase(found);
}

bool AdOverlayView::IsNativeVisible(const std::string& tag) const
{
    const auto found = mNatives.find(tag);
    // An entry alone is not enough, because the map can still hold a tag whose card has been
    // destroyed.
    return found != mNatives.end() && found->second.IsValid();
}

// Like the accessors below, gives null until the tree is built, so callers have to check the
// result.
Engine::Button* AdOverlayView::CloseButton() const
{
    return mParts ? mParts->closeButton.Get() : nullptr;
}

Engine::Button* AdOverlayView::ExitConfirmButton() const
{
    return mParts ? mParts->exitConfirm.Get() : nullptr;
}

Engine::Button* AdOverlayView::ExitCancelButton() const
{
    return mParts ? mParts->exitCancel.Get() : nullptr;
}

Engine::Canvas* AdOverlayView::GetCanvas() const
{
    return mParts ? mParts->canvas.Get() : nullptr;
}

Engine::Text* AdOverlayView::CountdownText() const
{
    return mParts ? mParts->countdown.Get() : nullptr;
}

Engine::Text* AdOverlayView::HintText() const
{
    return mParts ? mParts->hint.Get() : nullptr;
}

Engine::UiImage* AdOverlayView::ProgressFill() const
{
    return mParts ? mParts->progressFill.Get() : nullptr;
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::AdOverlayView);
