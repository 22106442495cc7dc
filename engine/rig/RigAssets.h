#pragma once

#include "engine/rig/RigDefinition.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class Resources;

// Rig definitions as JSON (README.md); errors name the JSON path.
std::shared_ptr<RigDefinition> ParseRigDefinition(std::string_view json, std::string_view name,
                                                  std::string& error);
// Makes `Asset<RigDefinition>` fields and LoadAsset resolve rig files.
void RegisterRigAssets(Resources& resources);

} // namespace Engine
