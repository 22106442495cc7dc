/*
 * Drives Haptics with scripted pulses and checks its trace, the list of what was asked for and
 * whether a device took it. Pulse stamps an entry with the clock that Update advances and hands
 * any kind but None to the backend; a recording backend keeps those rumbles, so both ends can be
 * compared. Other tests switch controllers off to look at the trace alone, compare the rumble
 * behind the kinds, and run the default backend on whatever hardware is present.
 */
#include "engine/haptics/Haptics.h"

#include "engine/haptics/detail/IHapticsBackend.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Engine::EHapticKind;
using Engine::HapticRumble;
using Engine::Haptics;
using Engine::HapticsSettings;

// A controller that records what it is asked to play.
class RecordingBackend final : public Engine::Detail::IHapticsBackend
{
public:
    explicit RecordingBackend(std::vector<HapticRumble>& played) : mPlayed(played) {}
    bool Rumble(const HapticRumble& rumble) override
    {
        mPlayed.push_back(rumble);
        return true;
    }
    bool HasDevice() const override { return true; }
    std::string DeviceName() const override { return "recorder"; }
    void Update(float) override {}

private:
    // A reference, because Haptics takes ownership of the backend while the test still has to read
    // the list. The vector is declared before Haptics so that it outlives the backend.
    std::vector<HapticRumble>& mPlayed;
};

// Holds a repeat and a None among the real impacts, so merged or skipped entries would show up in
// the counts.
const EHapticKind cScript[] = {EHapticKind::LightImpact, EHapticKind::LightImpact,  EHapticKind::HeavyImpact,
                               EHapticKind::None,        EHapticKind::MediumImpact, EHapticKind::Selection};

TEST(HapticsTest, AScriptedSequenceIsTracedInOrderWithItsTimes)
{
    std::vector<HapticRumble> played;
    Haptics haptics(HapticsSettings{}, std::make_unique<RecordingBackend>(played));
    for (EHapticKind kind : cScript)
    {
        haptics.Pulse(kind);
        haptics.Update(0.25f);
    }
    ASSERT_EQ(haptics.Trace().size(), std::size(cScript));
    for (std::size_t i = 0; i < std::size(cScript); ++i)
    {
        const Engine::HapticTraceEntry& entry = haptics.Trace()[i];
        EXPECT_EQ(entry.kind, cScript[i]) << i;
        EXPECT_EQ(entry.sequence, i + 1);
        // Update runs after each pulse, so the first is stamped 0 s, the third 0.5 s and the last
        // 1.25 s.
        EXPECT_DOUBLE_EQ(entry.timeSeconds, 0.25 * i);
        // "None" is traced but never reaches the motors.
        EXPECT_EQ(entry.delivered, cScript[i] != EHapticKind::None) << i;
    }
    ASSERT_EQ(played.size(), std::size(cScript) - 1);
    // None comes fourth in the script, so the first three indexes agree in both lists and
    // played[2] is the heavy impact.
    EXPECT_EQ(played[2].lowFrequency, Engine::RumbleFor(EHapticKind::HeavyImpact).lowFrequency);
}

TEST(HapticsTest, WithoutADeviceEveryPulseIsStillTraced)
{
    HapticsSettings settings;
    settings.useControllers = false;
    Haptics haptics(settings);
    EXPECT_FALSE(haptics.HasDevice());
    for (EHapticKind kind : cScript)
        haptics.Pulse(kind);
    ASSERT_EQ(haptics.Trace().size(), std::size(cScript));
    for (const auto& entry : haptics.Trace())
        EXPECT_FALSE(entry.delivered);
    haptics.ClearTrace();
    EXPECT_TRUE(haptics.Trace().empty());
}

TEST(HapticsTest, TheTraceKeepsTheNewestPulses)
{
    HapticsSettings settings;
    settings.useControllers = false;
    settings.traceCapacity = 3;
    Haptics haptics(settings);
    for (EHapticKind kind : cScript)
        haptics.Pulse(kind);
    ASSERT_EQ(haptics.Trace().size(), 3u);
    // Six pulses into room for three leave numbers 4, 5 and 6: dropping old entries does not
    // restart the numbering.
    EXPECT_EQ(haptics.Trace().front().sequence, 4u);
    EXPECT_EQ(haptics.Trace().back().kind, EHapticKind::Selection);
}

TEST(HapticsTest, ImpactsGrowStrongerAndLonger)
{
    const HapticRumble light = Engine::RumbleFor(EHapticKind::LightImpact);
    const HapticRumble medium = Engine::RumbleFor(EHapticKind::MediumImpact);
    const HapticRumble heavy = Engine::RumbleFor(EHapticKind::HeavyImpact);
    EXPECT_LT(light.lowFrequency, medium.lowFrequency);
    EXPECT_LT(medium.lowFrequency, heavy.lowFrequency);
    EXPECT_LT(light.durationMs, medium.durationMs);
    EXPECT_LT(medium.durationMs, heavy.durationMs);
    EXPECT_TRUE(Engine::RumbleFor(EHapticKind::None).IsSilent());
    // Values 0 to 6 must all rumble, so None, which is silent, has to lie outside that range.
    for (int k = 0; k <= 6; ++k)
        EXPECT_FALSE(Engine::RumbleFor(static_cast<EHapticKind>(k)).IsSilent()) << k;
}

// The real SDL backend on a machine that may have no controller at all: it
// must start, find nothing (or something), and never fail a pulse.
TEST(HapticsTest, TheControllerBackendRunsWithOrWithoutAController)
{
    Haptics haptics;
    haptics.Pulse(EHapticKind::HeavyImpact);
    for (int i = 0; i < 70; ++i)
        haptics.Update(1.0f / 60.0f);
    haptics.Pulse(EHapticKind::LightImpact);
    ASSERT_EQ(haptics.Trace().size(), 2u);
    EXPECT_EQ(haptics.Trace()[0].delivered, haptics.HasDevice());
}

} // namespace
