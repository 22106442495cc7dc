/*
 * Turns a key and its tokens into the string of the Text component on the same object. Key and
 * token changes, enabling and the localization's Changed event all end in Refresh, which looks the
 * label up afresh and writes to it. The subscription lives from OnEnable to OnDisable, so a
 * disabled label gets no change events.
 */
#include "engine/ui/text/LocalizedText.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/text/Text.h"

namespace Engine
{

VL_REGISTER_COMPONENT(LocalizedText);

void LocalizedText::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "key", mKey);
}

void LocalizedText::Inject(Injection& injection)
{
    injection.Optional(mLocalization);
}

void LocalizedText::SetKey(std::string key)
{
    mKey = std::move(key);
    Refresh();
}

void LocalizedText::SetToken(std::string name, std::string value)
{
    for (auto& [tokenName, tokenValue] : mTokens)
        if (tokenName == name)
        {
            tokenValue = std::move(value);
            Refresh();
            return;
        }
    mTokens.emplace_back(std::move(name), std::move(value));
    Refresh();
}

void LocalizedText::SetLocalization(std::shared_ptr<Localization> localization)
{
    mLocalization = std::move(localization);
    // Changed is subscribed to in OnEnable, so an active label goes through both steps to drop the
    // old localization and listen to the new one; an inactive label just waits for its next
    // OnEnable.
    if (IsActiveAndEnabled())
    {
        OnDisable();
        OnEnable();
    }
}

void LocalizedText::OnEnable()
{
    if (mLocalization)
        mChanged = mLocalization->Changed.Subscribe([this] { Refresh(); });
    Refresh();
}

void LocalizedText::OnDisable()
{
    mChanged.Disconnect();
}

void LocalizedText::Refresh()
{
    if (!IsActiveAndEnabled() || mKey.empty())
        return;
    Text* label = Owner().GetComponent<Text>();
    if (!label)
    {
        Log::WarningFrom("LocalizedText", "{} has no Text to show \"{}\"", Owner().Description(), mKey);
        return;
    }
    if (!mLocalization)
    {
        Log::WarningFrom("LocalizedText", "{} has no Localization in its context; showing the key \"{}\"",
                         Owner().Description(), mKey);
        label->SetText(mKey);
        return;
    }
    label->SetText(mLocalization->Translate(mKey, mTokens));
}

} // namespace Engine
