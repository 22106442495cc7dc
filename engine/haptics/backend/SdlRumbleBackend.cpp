/*
 * Plays rumble on the first game controller that SDL says can do it, and keeps looking while none
 * is open. The factory starts the SDL subsystem before it builds the backend, and the destructor
 * closes the controller before stopping that subsystem. Rumble and Update both go through
 * Attached, which lets go of an unplugged controller so that a later scan can open another.
 */
#include "engine/haptics/detail/IHapticsBackend.h"

#include "engine/log/Log.h"

#include <SDL.h>

#include <algorithm>

namespace Engine::Detail
{
namespace
{

// Looks for a controller again at most this often while none is open.
constexpr float cRescanSeconds = 1.0f;

Uint16 Motor(float strength)
{
    // Adding 0.5 makes the cast round to nearest: 0.25 gives 16384.25, stored as 16384, while 1.0
    // gives 65535.5, stored as 65535 and still in range.
    return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f + 0.5f);
}

// Game-controller rumble through SDL. Only the game-controller subsystem is
// started here (SDL counts its users, so the window code may start and stop
// its own subsystems independently).
class SdlRumbleBackend final : public IHapticsBackend
{
public:
    SdlRumbleBackend() { OpenFirstController(); }

    ~SdlRumbleBackend() override
    {
        if (mController)
            SDL_GameControllerClose(mController);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    bool Rumble(const HapticRumble& rumble) override
    {
        if (!Attached())
            return false;
        return SDL_GameControllerRumble(mController, Motor(rumble.lowFrequency), Motor(rumble.highFrequency),
                                        static_cast<Uint32>(rumble.durationMs)) == 0;
    }

    bool HasDevice() const override { return mController && SDL_GameControllerGetAttached(mController); }

    std::string DeviceName() const override
    {
        const char* name = HasDevice() ? SDL_GameControllerName(mController) : nullptr;
        return name ? name : "";
    }

    void Update(float dt) override
    {
        if (Attached())
            return;
        // A negative delta counts as zero, so it cannot put off the next scan.
        mSinceScan += std::max(dt, 0.0f);
        if (mSinceScan >= cRescanSeconds)
            OpenFirstController();
    }

private:
    bool Attached()
    {
        if (mController && !SDL_GameControllerGetAttached(mController))
        {
            Log::InfoFrom("Haptics", "controller disconnected");
            SDL_GameControllerClose(mController);
            // Without this the destructor would close the same handle again, and Update would
            // never rescan.
            mController = nullptr;
        }
        return mController != nullptr;
    }

    void OpenFirstController()
    {
        // Reset even if the scan finds nothing, so the next attempt waits a full interval instead
        // of running every frame.
        mSinceScan = 0.0f;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
        {
            if (!SDL_IsGameController(i))
                continue;
            SDL_GameController* controller = SDL_GameControllerOpen(i);
            if (!controller)
                continue;
            if (SDL_GameControllerHasRumble(controller))
            {
                mController = controller;
                Log::InfoFrom("Haptics", "rumble on '{}'", DeviceName());
                return;
            }
            SDL_GameControllerClose(controller);
        }
    }

    SDL_GameController* mController = nullptr;
    float mSinceScan = 0.0f;
};

} // namespace

std::unique_ptr<IHapticsBackend> CreateSdlRumbleBackend()
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        Log::WarningFrom("Haptics", "SDL game controllers unavailable: {}", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlRumbleBackend>();
}

} // namespace Engine::Detail
