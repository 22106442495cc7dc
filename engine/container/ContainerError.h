#pragma once

#include "engine/core/Assert.h"

namespace Engine
{

// A binding that is missing, cyclic or of the wrong kind. Thrown by resolve
// and inject; a context that fails to start logs it and stays unstarted.
class ContainerError : public EngineError
{
public:
    using EngineError::EngineError;
};

} // namespace Engine
