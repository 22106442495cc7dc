/*
 * Shows a settings switch with the sprite for its state. Start finds the controls, reads the
 * stored choice and draws it, and later flips reach Switch through the toggle's event. Only the
 * picture changes here; nothing in this class stores the new choice.
 */
#include "game/Screens/HapticToggleView.h"

#include "game/Persistence/DataModel.h"
#include "game/Presentation/AudioManager.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Toggle.h"

namespace DefaultNamespace
{

void HapticToggleView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "toggle", toggle);
    Engine::Field(visitor, "image", image);
    Engine::Field(visitor, "onSprite", onSprite);
    Engine::Field(visitor, "offSprite", offSprite);
}

void HapticToggleView::Inject(Engine::Injection& injection)
{
    injection.Optional(dataModel);
    injection.Optional(preferences);
}

bool HapticToggleView::StoredState() const
{
    // The sound value is inverted: 0, also the default when nothing is stored, means on, and any
    // other number means off.
    if (Owner().Name() == cMusicName)
        return !preferences || preferences->GetInt(AudioManager::cOpenSoundKey, 0) == 0;
    return dataModel ? dataModel->IsHapticEnabled() : DataModel::IsHapticEnabledDefaultValue();
}

void HapticToggleView::Start()
{
    if (!toggle)
        toggle = Engine::Ref<Engine::Toggle>(Owner().GetComponent<Engine::Toggle>());
    if (!image)
        image = Engine::Ref<Engine::UiImage>(Owner().GetComponent<Engine::UiImage>());
    const bool on = StoredState();
    if (toggle)
    {
        mChanged = toggle->onValueChanged.Subscribe([this](bool isOn) { Switch(isOn); });
        // Set without notifying, so the handler just subscribed does not run; the Switch call
        // below draws the first sprite instead.
        toggle->SetIsOnWithoutNotify(on);
    }
    Switch(on);
}

void HapticToggleView::Switch(bool isOn)
{
    if (Engine::UiImage* target = image.Get())
    {
        const Engine::Asset<Engine::Sprite>& sprite = isOn ? onSprite : offSprite;
        if (sprite)
            target->SetSprite(sprite);
    }
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::HapticToggleView);
