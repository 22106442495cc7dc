/*
 * Plays voices through OpenAL, either on a device or into a loopback device whose output is
 * rendered and thrown away. CreateOpenAlBackend settles the process-wide configuration first,
 * opens a device for the mode, and hands it to MakeBackend, which makes the context current and
 * builds the backend that owns both. Clips are uploaded once into buffers shared by voices; a
 * voice holds its clip strongly and the buffer table holds it weakly, so a buffer can be deleted
 * once its clip is gone. Update() does that cleanup and, for loopback, moves time forward.
 */
#include "engine/audio/detail/IAudioBackend.h"

#include "engine/log/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unordered_map>
#include <vector>

namespace Engine::Detail
{
namespace
{

// Goes true on the first attempt to open OpenAL and stays so, even if that attempt fails.
std::atomic<bool> gOpenAlTouched{false};
// Whether OpenAL Soft was asked for nothing but its null backend when it
// read its configuration (it reports every device as "OpenAL Soft", so the
// name does not tell).
std::atomic<bool> gOnlyNullBackend{false};

// ALSA's own error handler, as alsa/error.h declares it (the library is
// loaded at run time, so its headers are not needed).
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// OpenAL Soft and the ALSA library it opens print their own lines to stderr
// for every device they fail to open: about twenty on a machine without a
// sound card, before our fallback works and says so in one line. Their logs
// stay available: a level set in ALSOFT_LOGLEVEL wins.
void QuietLibraryLogs()
{
    // The last argument of 0 leaves a level that is already set untouched, so the comparison below
    // sees the user's choice. Any level other than "0" keeps ALSA's messages as well.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (std::strcmp(std::getenv("ALSOFT_LOGLEVEL"), "0") != 0)
        return;
    // Kept open for the life of the process: OpenAL Soft opens the same
    // library and must find the handler in place.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    // A machine without ALSA has nothing to silence, so a failed load is not an error.
    if (alsa == nullptr)
        return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
}

void NoteFirstTouch()
{
    // exchange() returns the old value, so only the first caller goes on to the setup below.
    if (gOpenAlTouched.exchange(true))
        return;
    QuietLibraryLogs();
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // Needs an exact match: a list such as "null,alsa" still lets a real device open, so it does
    // not count.
    gOnlyNullBackend = drivers && std::strcmp(drivers, "null") == 0;
}
constexpr ALCint cLoopbackRate = 44100;
// A stalled frame does not make the loopback render more than this at once;
// sounds then simply end a little later than the wall clock says.
constexpr float cMaxLoopbackCatchUp = 1.0f;
// Frames per render call, which also fixes the size of the scratch buffer.
constexpr ALCsizei cLoopbackChunk = 2048;

struct LoopbackFunctions
{
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT formatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
};

bool LoadLoopbackFunctions(LoopbackFunctions& out)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return false;
    // The functions are looked up on the null device because they are needed before any loopback
    // device exists.
    out.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    out.formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    out.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    return out.open && out.formatSupported && out.render;
}

void LogAlError(const char* what)
{
    // Reading the error also clears it, so calling this right after an operation ties the message
    // to that operation and not to a later one.
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        Log::WarningFrom("OpenAlBackend", "{} failed: {}", what, alGetString(error));
}

// OpenAL is right-handed with -z forward; the engine is left-handed with +z
// forward. Mirroring z maps one onto the other.
void ToAl(const glm::vec3& v, ALfloat* out)
{
    // For example, (1, 2, 3) becomes (1, 2, -3). Positions and directions must both go through
    // this, or sounds would swap front and back.
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

class OpenAlBackend final : public IAudioBackend
{
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context, EAudioOutput output, LoopbackFunctions loopback)
        : mDevice(device), mContext(context), mOutput(output), mLoopback(loopback)
    {
        const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
        mName = name ? name : "OpenAL";
    }

    ~OpenAlBackend() override
    {
        // The AL calls below act on the current context, so this one is selected first. Sources go
        // before buffers because OpenAL refuses to delete a buffer that is still attached, and the
        // context is released before it is destroyed and its device closed.
        alcMakeContextCurrent(mContext);
        for (auto& [source, clip] : mVoices)
            alDeleteSources(1, &source);
        for (auto& [key, entry] : mBuffers)
            alDeleteBuffers(1, &entry.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(mContext);
        alcCloseDevice(mDevice);
    }

    EAudioOutput Output() const override { return mOutput; }
    std::string Name() const override { return mName; }

    std::uint32_t CreateVoice() override
    {
        // Clears any error left by earlier calls, so that the check below judges only
        // alGenSources.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR || source == 0)
            return 0;
        // With the clamped inverse model set in MakeBackend and OpenAL's default rolloff of 1, a
        // sound is at full gain up to 1 unit away, at a quarter at 4 units, and gets no quieter
        // beyond 500.
        alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(source, AL_MAX_DISTANCE, 500.0f);
        MakeCentred(source);
        LogAlError("setting up a source");
        // Registered without a clip; the destructor walks this table to find the sources it must
        // delete.
        mVoices.emplace(source, nullptr);
        return source;
    }

    void DestroyVoice(std::uint32_t voice) override
    {
        ALuint source = voice;
        alSourceStop(source);
        alDeleteSources(1, &source);
        LogAlError("deleting a source");
        mVoices.erase(source);
    }

    void SetClip(std::uint32_t voice, const AudioClipPtr& clip) override
    {
        // OpenAL rejects a buffer change on a source that is playing or paused, so the stop has to
        // come first.
        alSourceStop(voice);
        LogAlError("stopping a source");
        alSourcei(voice, AL_BUFFER, clip ? static_cast<ALint>(BufferFor(clip)) : 0);
        LogAlError("attaching a clip");
        // Done after the new buffer is attached, so the old clip is kept alive until its buffer is
        // no longer in use.
        mVoices[voice] = clip;
    }

    // OpenAL keeps the old value when it refuses one; a non-finite value is
    // not even sent, so the refusal cannot surface at some later call.
    void SetGain(std::uint32_t voice, float gain) override
    {
        if (!std::isfinite(gain))
            return;
        alSourcef(voice, AL_GAIN, gain);
        LogAlError("setting the gain");
    }
    void SetPitch(std::uint32_t voice, float pitch) override
    {
        if (!std::isfinite(pitch))
            return;
        alSourcef(voice, AL_PITCH, pitch);
        LogAlError("setting the pitch");
    }
    void SetLoop(std::uint32_t voice, bool loop) override
    {
        alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        LogAlError("setting looping");
    }

    // OpenAL positions mono buffers only; a stereo clip plays unplaced whatever is set here.
    void SetSpatial(std::uint32_t voice, bool spatial, const glm::vec3& position) override
    {
        if (!spatial)
        {
            MakeCentred(voice);
            return;
        }
        ALfloat p[3];
        ToAl(position, p);
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(voice, AL_POSITION, p);
        LogAlError("placing a source");
    }

    void Play(std::uint32_t voice) override
    {
        // Playing a paused source would continue from where it stood; rewinding first makes it
        // start at the beginning.
        alSourceRewind(voice);
        LogAlError("rewinding a source");
        alSourcePlay(voice);
        LogAlError("playing a source");
    }
    void Stop(std::uint32_t voice) override
    {
        alSourceStop(voice);
        LogAlError("stopping a source");
    }
    void Pause(std::uint32_t voice) override
    {
        if (State(voice) == EVoiceState::Playing)
            alSourcePause(voice);
        LogAlError("pausing a source");
    }
    void Resume(std::uint32_t voice) override
    {
        // The test matters: alSourcePlay would restart a playing source and start a stopped one.
        if (State(voice) == EVoiceState::Paused)
            alSourcePlay(voice);
        LogAlError("resuming a source");
    }

    EVoiceState State(std::uint32_t voice) const override
    {
        ALint state = AL_STOPPED;
        alGetSourcei(voice, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
            return EVoiceState::Playing;
        if (state == AL_PAUSED)
            return EVoiceState::Paused;
        // Covers a source that has never played as well, which OpenAL reports as initial rather
        // than stopped.
        return EVoiceState::Stopped;
    }

    void SetListener(const AudioListener& listener) override
    {
        ALfloat position[3];
        ToAl(listener.position, position);
        ALfloat orientation[6];
        ToAl(listener.forward, orientation);
        // OpenAL expects six floats, forward then up, so up is written to the second half.
        ToAl(listener.up, orientation + 3);
        alListenerfv(AL_POSITION, position);
        alListenerfv(AL_ORIENTATION, orientation);
        if (std::isfinite(listener.gain))
            alListenerf(AL_GAIN, listener.gain);
        LogAlError("placing the listener");
    }

    void Update(float dt) override
    {
        // Runs before the early return, so buffers are freed for every kind of output and even
        // when no time has passed.
        ReleaseUnusedBuffers();
        if (mOutput != EAudioOutput::Loopback || dt <= 0.0f)
            return;
        // At 44100 Hz a step of 0.1 s adds 4410 frames, rendered below as 2048, 2048 and 314. A
        // fraction of a frame stays in mPendingFrames for the next call, so short steps do not
        // lose time.
        mPendingFrames += static_cast<double>(std::min(dt, cMaxLoopbackCatchUp)) * cLoopbackRate;
        // Two samples per frame, since the loopback format is stereo.
        mScratch.resize(static_cast<std::size_t>(cLoopbackChunk) * 2);
        while (mPendingFrames >= 1.0)
        {
            const ALCsizei frames =
                static_cast<ALCsizei>(std::min<double>(mPendingFrames, static_cast<double>(cLoopbackChunk)));
            mLoopback.render(mDevice, mScratch.data(), frames);
            mPendingFrames -= frames;
        }
    }

private:
    struct BufferEntry
    {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    static void MakeCentred(ALuint source)
    {
        // A position of zero relative to the listener moves along with it, so distance and
        // direction have no effect.
        const ALfloat zero[3] = {0.0f, 0.0f, 0.0f};
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcefv(source, AL_POSITION, zero);
    }

    ALuint BufferFor(const AudioClipPtr& clip)
    {
        auto found = mBuffers.find(clip.get());
        if (found != mBuffers.end())
        {
            // The table is keyed by address, which may be reused, so the weak pointer has to
            // confirm that this is the same clip. An expired one locks to null and does not match.
            if (found->second.clip.lock() == clip)
                return found->second.buffer;
            // A dead clip's address reused by a new one; nothing plays the
            // old buffer (voices keep their clip alive).
            alDeleteBuffers(1, &found->second.buffer);
            mBuffers.erase(found);
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400
        // bytes.
        alBufferData(buffer, format, clip->Samples().data(),
                     static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t)), clip->SampleRate());
        LogAlError("uploading a clip");
        mBuffers.emplace(clip.get(), BufferEntry{clip, buffer});
        return buffer;
    }

    void ReleaseUnusedBuffers()
    {
        for (auto it = mBuffers.begin(); it != mBuffers.end();)
        {
            // Voices hold their clips strongly, so an expired clip means that no voice has this
            // buffer attached.
            if (it->second.clip.expired())
            {
                alDeleteBuffers(1, &it->second.buffer);
                it = mBuffers.erase(it);
            }
            else
                ++it;
        }
    }

    ALCdevice* mDevice;
    ALCcontext* mContext;
    EAudioOutput mOutput;
    LoopbackFunctions mLoopback;
    std::string mName;
    // The clip attached to each source, or null. This reference is what keeps a buffer in use from
    // being cleaned up.
    std::unordered_map<ALuint, AudioClipPtr> mVoices;
    std::unordered_map<const AudioClip*, BufferEntry> mBuffers;
    std::vector<ALshort> mScratch;
    double mPendingFrames = 0.0;
};

// Takes over the device: on failure it is closed here, so callers must not close it again.
std::unique_ptr<IAudioBackend> MakeBackend(ALCdevice* device, const ALCint* attributes, EAudioOutput output,
                                           LoopbackFunctions loopback)
{
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context))
    {
        Log::WarningFrom("OpenAlBackend", "cannot create an OpenAL context");
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::make_unique<OpenAlBackend>(device, context, output, loopback);
}

} // namespace

bool OpenAlConfigurationIsFixed()
{
    return gOpenAlTouched.load();
}

std::unique_ptr<IAudioBackend> CreateOpenAlBackend(EOpenAlMode mode, const std::string& deviceName)
{
    // Must come before NoteFirstTouch(), which reads this variable once, and before the first
    // OpenAL call. Once OpenAL has read its configuration, the change no longer has an effect.
    if (mode == EOpenAlMode::Null)
        setenv("ALSOFT_DRIVERS", "null", 1);
    NoteFirstTouch();
    if (mode == EOpenAlMode::Loopback)
    {
        LoopbackFunctions loopback;
        if (!LoadLoopbackFunctions(loopback))
            return nullptr;
        ALCdevice* device = loopback.open(nullptr);
        if (!device)
            return nullptr;
        // Asked before the context is created, since Update() renders into 16-bit stereo samples
        // and can use no other format.
        if (!loopback.formatSupported(device, cLoopbackRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT))
        {
            alcCloseDevice(device);
            return nullptr;
        }
        // Pairs of name and value, ended by 0. They must agree with the layout of mScratch and
        // with cLoopbackRate, which Update() uses to turn seconds into frames.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_SHORT_SOFT,
                                     ALC_FREQUENCY,
                                     cLoopbackRate,
                                     0};
        return MakeBackend(device, attributes, EAudioOutput::Loopback, loopback);
    }

    ALCdevice* device =
        alcOpenDevice(mode == EOpenAlMode::Device && !deviceName.empty() ? deviceName.c_str() : nullptr);
    if (!device)
        return nullptr;
    // The reported output follows the configuration and not the mode, so a Device request under a
    // null-only setup is reported as NullDevice. The loopback functions stay empty because
    // Update() calls them for Loopback output only.
    return MakeBackend(device, nullptr, gOnlyNullBackend ? EAudioOutput::NullDevice : EAudioOutput::Device,
                       {});
}

} // namespace Engine::Detail
