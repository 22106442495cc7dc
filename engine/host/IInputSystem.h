#pragma once

namespace Engine
{

// Pumps window and device events at the start of a frame, so every
// component reads one consistent input state for the whole frame.
class IInputSystem
{
public:
    virtual ~IInputSystem() = default;
    virtual void PollEvents() = 0;
};

} // namespace Engine
