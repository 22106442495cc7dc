#pragma once

#include "engine/ui/canvas/Sprite.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine
{
class Resources;
}

namespace DefaultNamespace
{

// Icons named by the career's catalogues. A goal or character whose icon is
// missing (no entry, a path that names no sprite) keeps its row: it shows
// cFallbackIcon and the reason is logged, naming the owner.
struct CareerIcon
{
    static constexpr const char* cFallbackIcon = "UI/Atlas/icon_unknown";

    static Engine::SpritePtr Load(Engine::Resources* resources, const std::optional<std::string>& path,
                                  std::string_view owner);
};

} // namespace DefaultNamespace
