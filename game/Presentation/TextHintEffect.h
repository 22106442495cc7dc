#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace Engine
{
class Text;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace::Assets::Game::Scripts::UI
{

// While active, keeps sending up short texts ("tap!") from random places
// along its width, each tilted a little, rising and fading out. Finished
// texts are kept and reused, so a long bonus sequence makes a handful of
// objects, not hundreds.
//
// Dependencies: Engine::TweenManager (required). Main thread only.
class TextHintEffect final : public Engine::Component
{
    VL_COMPONENT(TextHintEffect)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    TextHintEffect() = default;
    TextHintEffect(const TextHintEffect& other);

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    void Activate(bool isActive) { _isActive = isActive; }
    bool IsActive() const { return _isActive; }
    std::size_t IdleCount() const { return _textInstances.size(); }
    std::size_t CreatedCount() const { return mCreated; }

    Engine::Ref<Engine::Text> _text;
    float _spawnDelay = 0.35f;
    float _minWidth = -0.6f;
    float _maxWidth = 0.6f;
    float _minHeight = 1.0f;
    float _maxHeight = 1.8f;
    float _minAngle = -15.0f;
    float _maxAngle = 15.0f;
    float _duration = 1.0f;

protected:
    void Update() override;

private:
    void Spawn();

    std::vector<Engine::Ref<Engine::Text>> _textInstances;
    bool _isActive = false;
    // Game time of the last spawn; the first one comes at once.
    double _lastSpawnTime = -1.0e9;
    std::size_t mCreated = 0;
    std::shared_ptr<Engine::TweenManager> mTweens;
};

} // namespace DefaultNamespace::Assets::Game::Scripts::UI
