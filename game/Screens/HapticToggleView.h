#pragma once

#include "engine/core/Event.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace Engine
{
class Preferences;
class Sprite;
class Toggle;
class UiImage;
} // namespace Engine

namespace DefaultNamespace
{

class DataModel;

// The look of one settings switch, on or off, and the state it starts in:
// the switch on an object named "Music" reads the stored sound choice, any
// other the stored vibration choice. Setting the start state does not count
// as the player flipping it, so nothing is stored or played by opening the
// menu.
class HapticToggleView final : public Engine::Component
{
    VL_COMPONENT(HapticToggleView)

public:
    static constexpr std::string_view cMusicName = "Music";

    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::UiImage> image;
    Engine::Asset<Engine::Sprite> onSprite;
    Engine::Asset<Engine::Sprite> offSprite;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    void Switch(bool isOn);
    // The state stored for this switch.
    bool StoredState() const;

protected:
    void Start() override;

private:
    Engine::Ref<DataModel> dataModel;
    std::shared_ptr<Engine::Preferences> preferences;
    Engine::ScopedConnection mChanged;
};

} // namespace DefaultNamespace
