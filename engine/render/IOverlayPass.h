#pragma once

namespace Engine
{

class IRenderer;
class World;

// Something drawn over the finished 3D frame, after every camera and before
// the frame is read back or shown: the user interface.
class IOverlayPass
{
public:
    virtual ~IOverlayPass() = default;
    virtual void Draw(World& world, IRenderer& renderer) = 0;
};

} // namespace Engine
