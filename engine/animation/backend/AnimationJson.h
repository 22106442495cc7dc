#pragma once

// Backend header: the JSON entry points for other backends (the rig
// builder, tools) that already hold a parsed document.

#include "engine/animation/AnimationAssets.h"

#include <nlohmann/json_fwd.hpp>

namespace Engine
{

inline constexpr const char* cAnyStateName = "Any State";

std::shared_ptr<AnimationClip> ParseAnimationClip(const nlohmann::json& root, std::string_view name,
                                                  std::string& error);
std::shared_ptr<AnimatorController> ParseAnimatorController(const nlohmann::json& root, std::string_view name,
                                                            const AnimationClipResolver& resolveClip,
                                                            std::string& error);

} // namespace Engine
