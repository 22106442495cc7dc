#pragma once

#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Ref.h"
#include "engine/tween/EEase.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>

namespace Engine
{
class RectTransform;
class Text;
class TweenManager;
class UiImage;
} // namespace Engine

namespace LibraryOrlix::Miscellaneous::View
{

// A progress bar with an optional percentage label: the bar either fills its
// image (Fill) or widens its rectangle within its parent (Size), never below
// `minimum` unless asked, so a bar at 0 still shows a sliver.
//
// Dependencies: Engine::TweenManager (required). Main thread only.
class ProgressView : public Engine::Component
{
    VL_COMPONENT(ProgressView)
public:
    enum class Modes
    {
        Size = 0,
        Fill = 1,
    };

    ProgressView() = default;
    ProgressView(const ProgressView& other);
    ~ProgressView() override;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    Modes mode = Modes::Size;
    float duration = 0.3f;
    Engine::EEase ease = Engine::cDefaultEase;
    float minimum = 0.0f;
    Engine::Ref<Engine::RectTransform> fill;
    Engine::Ref<Engine::Text> text;

    void Initialize();
    // Resolves when the bar has arrived (see the README for the instant case).
    Engine::Promise<> UpdateProgress(float progress, bool instantly = false, bool ignoreMinimum = false);
    // The label for `f` in [0, 1]: "46%" for 0.456.
    virtual std::string GetText(float f) const;

    float FullWidth() const { return fullWidth; }

protected:
    // A level bar's numbers (LevelProgressView); a plain bar has none.
    virtual void OnUpdateCurrentLevel(int /*level*/) {}

public:
    float OldProgress() const { return oldProgress; }

protected:
    void Awake() override;

private:
    void SetBar(float value);

    Engine::Ref<Engine::UiImage> image;
    float fullWidth = 0.0f;
    Engine::Tween tween;
    Engine::Tween textTween;
    Engine::Promise<> mArrived = Engine::Resolved();
    bool initalized = false;
    float oldProgress = 0.0f;
    std::shared_ptr<Engine::TweenManager> mTweens;
};

} // namespace LibraryOrlix::Miscellaneous::View

template <>
struct Engine::EnumTraits<LibraryOrlix::Miscellaneous::View::ProgressView::Modes>
{
    static EnumNames Names();
};
