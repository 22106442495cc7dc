#pragma once

namespace Engine
{

class World;

// Draws the world as it stands at the end of the frame.
class IRenderSystem
{
public:
    virtual ~IRenderSystem() = default;
    virtual void Render(World& world) = 0;
};

} // namespace Engine
