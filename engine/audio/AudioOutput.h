#pragma once

namespace Engine
{

// What the game asks for when the audio service starts.
enum class EAudioDeviceRequest
{
    // The system's default output; falls back to null output, then silence.
    Default,
    // OpenAL Soft's null backend from the start (headless runs). Only takes
    // effect if nothing in this process has opened an OpenAL device yet.
    Null,
    // No OpenAL at all: sources keep time with Update's delta and make no
    // sound. Deterministic, for tests and tools.
    Silent,
};

// What the audio service ended up with. Everything but Device plays to
// nowhere; the game behaves the same on all of them.
enum class EAudioOutput
{
    // A real OpenAL device (a sound card, or whatever OpenAL's configuration
    // names, e.g. its wave-file writer).
    Device,
    // OpenAL Soft's null backend: mixes in real time on its own thread.
    NullDevice,
    // An OpenAL loopback device rendered and discarded by Update: used when no
    // backend can be opened in this process any more.
    Loopback,
    // No OpenAL.
    Silent,
};

const char* ToString(EAudioOutput output);

} // namespace Engine
