#pragma once

#include "engine/core/Event.h"
#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>

namespace Engine
{
class Localization;
class Resources;
class Text;
class TweenManager;
class UiImage;
} // namespace Engine
namespace LibraryOrlix::Miscellaneous::View
{
class ProgressView;
}

namespace DefaultNamespace
{

struct Settings;
namespace Game::Scripts::World
{
class WorldController;
}

// The bar between two world icons: the current world on the left, the next
// one on the right (the style list repeats), filled by the share of the
// current world's levels already won. World names are the phrases
// "Worlds/<title>"; icons are the atlas sprites "UI/Atlas/world_<title in
// lower case>", with a neutral one for a world that has none.
class WorldProgressView final : public Engine::Component
{
    VL_COMPONENT(WorldProgressView)

public:
    static constexpr const char* cIconPrefix = "UI/Atlas/world_";
    static constexpr const char* cFallbackIcon = "UI/Atlas/icon_unknown";
    static constexpr float cContinueScale = 3.0f;
    static constexpr float cContinueDuration = 2.0f;

    Engine::Ref<LibraryOrlix::Miscellaneous::View::ProgressView> progressView;
    Engine::Ref<Engine::UiImage> worldStart;
    Engine::Ref<Engine::UiImage> worldEnd;
    Engine::Ref<Engine::Text> worldStartText;
    Engine::Ref<Engine::Text> worldEndText;
    // "3/10" under the bar, when authored.
    Engine::Ref<Engine::Text> countText;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    void Awake() override;

    float GetCurrentProgress() const;
    float GetPreviousProgress() const;
    void SetTo(float progress);
    void SetToCurrent(bool ignoreMinimum);
    void SetToLast(bool ignoreMinimum);
    Engine::Promise<> UpdateTo(float endProgress);
    Engine::Promise<> UpdateFromTo(float start, float end);
    Engine::Promise<> UpdateToCurrent();
    void UpdateIconsAndLabels();
    Engine::Promise<> PlayContinueAnimation();

    static std::string IconPath(const std::string& title);

private:
    int Completed() const;
    int InWorld() const;
    void ShowCount(int completed);
    void ShowWorld(int worldIndex, Engine::UiImage* icon, Engine::Text* name);

    std::shared_ptr<Settings> settings;
    Engine::Ref<Game::Scripts::World::WorldController> worldController;
    std::shared_ptr<Engine::Localization> localization;
    std::shared_ptr<Engine::Resources> resources;
    std::shared_ptr<Engine::TweenManager> tweens;
    // The world on the left as last shown: names follow a language switch
    // without moving on to a world the screen is not about.
    int mShownIndex = 0;
    Engine::ScopedConnection mLanguage;
};

} // namespace DefaultNamespace
