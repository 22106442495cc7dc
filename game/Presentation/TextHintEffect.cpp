/*
 * Update acts as the timer and Spawn sends up one text, taken from the idle list or, when that is
 * empty, copied from the _text template. The completion callback of the fade puts the text back on
 * the list, which closes the cycle. Switching the effect off only stops new spawns; texts already
 * rising finish and return.
 */
#include "game/Presentation/TextHintEffect.h"

#include "engine/container/Container.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

#include <glm/gtc/quaternion.hpp>

namespace DefaultNamespace::Assets::Game::Scripts::UI
{

VL_REGISTER_COMPONENT(TextHintEffect);

// Copies the authored fields only. The idle list, active flag, spawn time and counter start fresh,
// so two effects don't hand out the same text objects.
TextHintEffect::TextHintEffect(const TextHintEffect& other)
    : Engine::Component(other), _text(other._text), _spawnDelay(other._spawnDelay),
      _minWidth(other._minWidth), _maxWidth(other._maxWidth), _minHeight(other._minHeight),
      _maxHeight(other._maxHeight), _minAngle(other._minAngle), _maxAngle(other._maxAngle),
      _duration(other._duration)
{
}

void TextHintEffect::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "_text", _text);
    Engine::Field(visitor, "_spawnDelay", _spawnDelay);
    Engine::Field(visitor, "_minWidth", _minWidth);
    Engine::Field(visitor, "_maxWidth", _maxWidth);
    Engine::Field(visitor, "_minHeight", _minHeight);
    Engine::Field(visitor, "_maxHeight", _maxHeight);
    Engine::Field(visitor, "_minAngle", _minAngle);
    Engine::Field(visitor, "_maxAngle", _maxAngle);
    Engine::Field(visitor, "_duration", _duration);
}

void TextHintEffect::Inject(Engine::Injection& injection)
{
    injection.Get(mTweens);
}

void TextHintEffect::Update()
{
    if (!_isActive || !mTweens || !_text.IsValid())
        return;
    const double now = GetWorld().GetTime().GameTime();
    if (now - _lastSpawnTime < _spawnDelay)
        return;
    Spawn();
    // Counts from now and not from the time the spawn was due, so a long frame yields one text and
    // no burst to catch up.
    _lastSpawnTime = now;
}

void TextHintEffect::Spawn()
{
    Engine::Text* text = nullptr;
    // Drops idle texts whose object has been destroyed until a live one turns up or the list is
    // empty.
    while (!_textInstances.empty() && !text)
    {
        text = _textInstances.back().Get();
        _textInstances.pop_back();
    }
    if (text)
    {
        text->Owner().SetActive(true);
        // The previous fade left the alpha at 0.
        text->SetAlpha(1.0f);
    }
    else
    {
        Engine::GameObject* copy = GetWorld().Instantiate(_text->Owner(), &GetTransform());
        if (!copy)
            return;
        copy->SetActive(true);
        text = copy->GetComponent<Engine::Text>();
        ++mCreated;
        if (!text)
            return;
    }
    Engine::Transform& transform = text->GetTransform();
    Engine::Random& random = Engine::Random::Global();
    transform.SetLocalPosition({random.Range(_minWidth, _maxWidth), 0.0f, 0.0f});
    transform.SetLocalRotation(
        glm::angleAxis(glm::radians(random.Range(_minAngle, _maxAngle)), glm::vec3(0.0f, 0.0f, 1.0f)));
    // Rises along the text's own tilted up direction: at 15 degrees and height 1, the target lies
    // about 0.26 to the left and 0.97 up from the start.
    const glm::vec3 rise = transform.LocalPosition() + transform.LocalRotation() *
                                                           glm::vec3(0.0f, 1.0f, 0.0f) *
                                                           random.Range(_minHeight, _maxHeight);
    Engine::TweenLocalPosition(*mTweens, transform, rise, _duration);
    Engine::Ref<Engine::Text> ref = text;
    // Fade and rise share one duration, so the text is invisible when it gets switched off and
    // becomes idle.
    Engine::TweenAlpha(*mTweens, *text, 0.0f, _duration)
        .OnComplete(
            [this, ref]
            {
                if (!ref.IsValid())
                    return;
                ref->Owner().SetActive(false);
                _textInstances.push_back(ref);
            });
}

} // namespace DefaultNamespace::Assets::Game::Scripts::UI
