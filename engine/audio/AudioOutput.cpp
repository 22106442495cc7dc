/*
 * Gives each audio output a fixed lower-case name for display, as a string literal the caller need
 * not free.
 */
#include "engine/audio/AudioOutput.h"

namespace Engine
{

const char* ToString(EAudioOutput output)
{
    switch (output)
    {
    case EAudioOutput::Device:
        return "device";
    case EAudioOutput::NullDevice:
        return "null device";
    case EAudioOutput::Loopback:
        return "loopback";
    case EAudioOutput::Silent:
        return "silent";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

} // namespace Engine
