#pragma once

#include "engine/content/LoadError.h"

#include <string>

namespace DefaultNamespace
{

struct Settings;

// The templates the settings asset must name. Each one left empty fails
// quietly in play (a bullet never spawns, coins land at once with no flight,
// a revive has no burst), so `--validate` names every one that is missing.
class SettingsTemplateCheck final
{
public:
    static void Check(const Settings& settings, const std::string& file, Engine::LoadErrors& errors);
};

} // namespace DefaultNamespace
