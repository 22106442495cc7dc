#include "engine/core/Assert.h"

#include "engine/log/Log.h"

#include <cstdlib>

namespace Engine
{
namespace
{
FailureHandler& Handler()
{
    static FailureHandler handler;
    return handler;
}
} // namespace

void SetFailureHandler(FailureHandler handler)
{
    Handler() = std::move(handler);
}

void ResetFailureHandler()
{
    Handler() = nullptr;
}

void ReportFailure(const std::string& message)
{
    if (Handler())
    {
        Handler()(message);
        return;
    }
    // Engine failures are always printed, even when game logging is off:
    // they mean the code is wrong, not that the game is chatty.
    Log::Forced(Log::ELevel::Error, message);
#if defined(VL_CHECKED)
    std::abort();
#endif
}

void FailHard(const std::string& message)
{
    ReportFailure(message);
    throw EngineError(message);
}

} // namespace Engine
