#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class Resources;

// Our own authored formats (JSON, described in README.md). Errors name the
// JSON path of the problem ("$.tracks[2].keys[0]: ...").

// Makes clips ("Animation/Rig/Punch" = assets/Animation/Rig/Punch.json)
// and controllers loadable through Resources, so `Asset<AnimationClip>` and
// `Asset<AnimatorController>` fields of authored components resolve.
void RegisterAnimationAssets(Resources& resources);

std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view json, std::string_view name,
                                                  std::string& error);

// How a controller's clips named by path are found (Resources, or a test's
// table). Clips may also be written inline in the controller.
using AnimationClipResolver = std::function<AnimationClipPtr(std::string_view path, std::string& error)>;

std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view json, std::string_view name,
                                                            const AnimationClipResolver& resolveClip,
                                                            std::string& error);

} // namespace Engine
