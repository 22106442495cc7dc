/*
 * Makes asset validation report the templates that a settings asset leaves unset. A check
 * registered during static initialization receives installers from the validator and hands the
 * settings of a SettingsInstaller to Check. Check only appends to the caller's error list, so one
 * pass can name several gaps.
 */
#include "game/Session/SettingsTemplateCheck.h"

#include "engine/content/AssetValidator.h"
#include "game/Session/Settings.h"
#include "game/Session/SettingsInstaller.h"

namespace DefaultNamespace
{

namespace
{
// The bool exists only so that the lambda runs at static initialization; its value is never read.
const bool gRegistered = []
{
    Engine::AssetValidator::RegisterInstallerCheck(
        "settings templates",
        [](Engine::Installer& installer, const std::string& file, Engine::LoadErrors& errors)
        {
            // Another kind of installer makes the cast null and passes with no error.
            if (const auto* asset = dynamic_cast<const SettingsInstaller*>(&installer))
                SettingsTemplateCheck::Check(asset->settings, file, errors);
        });
    return true;
}();
} // namespace

void SettingsTemplateCheck::Check(const Settings& settings, const std::string& file,
                                  Engine::LoadErrors& errors)
{
    const std::string at = "$.fields.settings.";
    const std::pair<const char*, const Settings::Template*> single[] = {
        {"bulletControllerPrefab", &settings.bulletControllerPrefab},
        {"bulletImpactParticles", &settings.bulletImpactParticles},
        {"currencyUiPrefab", &settings.currencyUiPrefab},
        {"gemPrefab", &settings.gemPrefab},
        {"reviveParticles", &settings.reviveParticles},
    };
    for (const auto& [name, reference] : single)
        if (!reference->IsValid())
            errors.push_back({file, at + name, "no template: name the asset the game instantiates here"});
    // An empty list gets one error for the whole field; the loop below then has nothing to visit.
    if (settings.meleeImpactParticles.empty())
        errors.push_back({file, at + "meleeImpactParticles", "no template: melee hits would show no burst"});
    for (std::size_t i = 0; i < settings.meleeImpactParticles.size(); ++i)
        if (!settings.meleeImpactParticles[i].IsValid())
            errors.push_back({file, at + "meleeImpactParticles[" + std::to_string(i) + "]", "no template"});
}

} // namespace DefaultNamespace
