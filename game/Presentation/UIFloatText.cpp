/*
 * Shows one line of text that rises and then clears itself. SingletonAwake records the resting
 * position, and Clear returns to it.
 */
#include "game/Presentation/UIFloatText.h"

#include "engine/container/Container.h"
#include "engine/scene/Transform.h"
#include "engine/scenes/ComponentRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(UIFloatText);

void UIFloatText::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "txt", txt);
}

void UIFloatText::Inject(Engine::Injection& injection)
{
    injection.Optional(mTweens);
}

void UIFloatText::SingletonAwake()
{
    pos = GetTransform().LocalPosition();
}

void UIFloatText::SingletonDestroy()
{
    tween.Kill();
}

void UIFloatText::Clear()
{
    if (txt.IsValid())
    {
        txt->SetText("");
        txt->SetEnabled(false);
    }
    GetTransform().SetLocalPosition(pos);
}

void UIFloatText::ShowFloatTxt(const std::string& str)
{
    // A rise still running is cut short and reset first, or the new text would start from mid-air.
    if (tween.IsActive())
    {
        tween.Kill();
        Clear();
    }
    if (txt.IsValid())
    {
        txt->SetEnabled(true);
        txt->SetText(str);
    }
    // Without a tween manager the text stays where it is and remains visible, since no completion
    // calls Clear.
    if (!mTweens)
        return;
    tween = Engine::TweenLocalPositionY(*mTweens, GetTransform(), cRiseHeight, cRiseSeconds)
                .SetEase(Engine::EEase::InOutCubic)
                .OnComplete([this] { Clear(); });
}

} // namespace DefaultNamespace
