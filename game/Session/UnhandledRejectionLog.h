#pragma once

#include "engine/core/Event.h"

namespace DefaultNamespace
{

// Logs every promise chain that ended rejected with nobody to handle it,
// for as long as the context holding it lives. The game goes on.
class UnhandledRejectionLog
{
public:
    UnhandledRejectionLog();

private:
    Engine::ScopedConnection mConnection;
};

} // namespace DefaultNamespace
