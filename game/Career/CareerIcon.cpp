/*
 * Turns an optional icon path into a sprite in two tries, the named path first and the fallback
 * icon second.
 */
#include "game/Career/CareerIcon.h"

#include "engine/log/Log.h"
#include "engine/ui/canvas/SpriteAtlas.h"

namespace DefaultNamespace
{

Engine::SpritePtr CareerIcon::Load(Engine::Resources* resources, const std::optional<std::string>& path,
                                   std::string_view owner)
{
    // With no resources neither try is possible: the caller gets null and nothing is logged.
    if (!resources)
        return nullptr;
    std::string error;
    if (path)
    {
        if (Engine::SpritePtr sprite = Engine::SpriteAtlas::LoadSprite(*resources, *path, error))
            return sprite;
        Engine::Log::Error("[CareerIcon] {} names the icon \"{}\", which cannot be shown ({}); showing a "
                           "placeholder.",
                           owner, *path, error);
    }
    else
        Engine::Log::Error("[CareerIcon] {} has no icon; showing a placeholder.", owner);
    // The first reason is already logged; a failure of the fallback itself is not.
    error.clear();
    return Engine::SpriteAtlas::LoadSprite(*resources, cFallbackIcon, error);
}

} // namespace DefaultNamespace
