#pragma once

namespace Engine
{

// Advances scene loads and unloads once per frame, at the frame boundary
// (after input, before the start pass), so a scene activated in a frame
// starts in that frame and an unload completes after a destruction flush.
class ISceneSystem
{
public:
    virtual ~ISceneSystem() = default;
    virtual void Advance() = 0;
};

} // namespace Engine
