#pragma once

#include "engine/core/Event.h"
#include "engine/localization/Localization.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace Engine
{

// Keeps the label on its object showing the translation of `key`, with
// its tokens, and refreshes it whenever the language or a global token
// changes. The localization comes from the context (bound as
// std::shared_ptr<Localization>) or SetLocalization.
class LocalizedText final : public Component
{
    VL_COMPONENT(LocalizedText)
public:
    const std::string& Key() const { return mKey; }
    void SetKey(std::string key);
    // Tokens of this label only (they win over global ones).
    void SetToken(std::string name, std::string value);
    void SetLocalization(std::shared_ptr<Localization> localization);
    void Refresh();

    void Reflect(FieldVisitor& visitor) override;
    void Inject(Injection& injection) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string mKey;
    Localization::Tokens mTokens;
    std::shared_ptr<Localization> mLocalization;
    ScopedConnection mChanged;
};

} // namespace Engine
