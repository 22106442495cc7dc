/*
 * Subscribes to the engine's unhandled rejection event on construction and writes an error line
 * with the sender and message; the scoped connection member holds the subscription.
 */
#include "game/Session/UnhandledRejectionLog.h"

#include "engine/log/Log.h"
#include "engine/promise/PromiseError.h"
#include "engine/promise/UnhandledRejection.h"

namespace DefaultNamespace
{

UnhandledRejectionLog::UnhandledRejectionLog()
    : mConnection(Engine::UnhandledRejection().Subscribe(
          [](const std::string& sender, const Engine::PromiseError& error)
          { Engine::Log::Error("Unhandled promise exception from {0}:\r\n{1}", sender, error.Message()); }))
{
}

} // namespace DefaultNamespace
