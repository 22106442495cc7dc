#pragma once

#include "engine/core/Event.h"
#include "engine/promise/PromiseError.h"

#include <string>

namespace Engine
{

// Raised once for every finished chain (Promise::Done) whose rejection was not
// handled on the way, with the sender named in Done and the error. The
// composition root subscribes the handler that logs it; with no subscriber the
// engine logs it itself as an error, so a lost rejection is never silent.
using UnhandledRejectionEvent = Event<const std::string& /*sender*/, const PromiseError& /*error*/>;

UnhandledRejectionEvent& UnhandledRejection();

} // namespace Engine
