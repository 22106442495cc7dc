/*
 * Drives bombs, detonator pads and the HUD countdown through simulated frames and checks the chain
 * between them. A pad the player stands on starts the countdown; when it runs out,
 * RemoteController::boom carries the pad's ID, and the bombs with that ID explode. Pads and bombs
 * are linked by ID alone, so the tests set IDs right after placing the copies. Sounds are observed
 * through a backend that logs clip names into the fixture's `played` list. The last test covers
 * the configuration checks, first on a live level and then on a scene file on disk.
 */
#include "tests/game/Player/CombatFixture.h"
#include "tests/support/LogCapture.h"

#include "game/Opponents/Bomb/BombController.h"
#include "game/Opponents/Bomb/BombCountdownView.h"
#include "game/Opponents/Bomb/DetonatorCheck.h"
#include "game/Opponents/Bomb/RemoteController.h"
#include "game/Presentation/AudioManager.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/detail/IAudioBackend.h"
#include "engine/content/AssetValidator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/Text.h"
#include "tests/engine/prefs/PrefsTestFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using DefaultNamespace::AudioManager;
using DefaultNamespace::BombController;
using DefaultNamespace::BombCountdownView;
using DefaultNamespace::ComputerPlayerController;
using DefaultNamespace::HumanPlayerController;
using DefaultNamespace::RemoteController;
using PlayerTests::CombatFixture;

// The silent output, remembering the clip of every sound started.
class RecordingBackend final : public Engine::Detail::IAudioBackend
{
public:
    // Takes the list by reference, so the list must outlive the last Play call. The silent backend
    // does the real voice bookkeeping, which keeps State and Output consistent for the audio
    // service.
    explicit RecordingBackend(std::vector<std::string>& played)
        : mInner(Engine::Detail::CreateSilentBackend()), mPlayed(played)
    {
    }
    Engine::EAudioOutput Output() const override { return mInner->Output(); }
    std::string Name() const override { return "recording"; }
    std::uint32_t CreateVoice() override { return mInner->CreateVoice(); }
    void DestroyVoice(std::uint32_t v) override { mInner->DestroyVoice(v); }
    void SetClip(std::uint32_t v, const Engine::AudioClipPtr& clip) override
    {
        // A voice can be given its clip long before it plays, so the name is kept per voice until
        // then. A null clip is stored as an empty name.
        mClips[v] = clip ? clip->Name() : std::string();
        mInner->SetClip(v, clip);
    }
    void SetGain(std::uint32_t v, float g) override { mInner->SetGain(v, g); }
    void SetPitch(std::uint32_t v, float p) override { mInner->SetPitch(v, p); }
    void SetLoop(std::uint32_t v, bool l) override { mInner->SetLoop(v, l); }
    void SetSpatial(std::uint32_t v, bool s, const glm::vec3& p) override { mInner->SetSpatial(v, s, p); }
    void Play(std::uint32_t v) override
    {
        // Only a start is recorded, not a resume or a loop coming round, so a sound counts once
        // per Play. A voice played without a clip adds an empty name, which Count does not match.
        mPlayed.push_back(mClips[v]);
        mInner->Play(v);
    }
    void Stop(std::uint32_t v) override { mInner->Stop(v); }
    void Pause(std::uint32_t v) override { mInner->Pause(v); }
    void Resume(std::uint32_t v) override { mInner->Resume(v); }
    Engine::Detail::EVoiceState State(std::uint32_t v) const override { return mInner->State(v); }
    void SetListener(const Engine::AudioListener& l) override { mInner->SetListener(l); }
    void Update(float dt) override { mInner->Update(dt); }

private:
    std::unique_ptr<Engine::Detail::IAudioBackend> mInner;
    std::vector<std::string>& mPlayed;
    std::map<std::uint32_t, std::string> mClips;
};

// The player's course with the game's sound service (recording what it
// plays), the HUD's bomb countdown, and pads and bombs to place.
class BombTest : public CombatFixture
{
protected:
    BombTest()
    {
        // The audio service must exist, be attached to the runtime and be bound in the context
        // before the AudioManager is created, because the manager is built through that same
        // context.
        Engine::AudioSettings audioSettings;
        audioSettings.assetRoot = std::string(VL_SOURCE_DIR) + "/assets";
        audio =
            std::make_shared<Engine::AudioService>(audioSettings, std::make_unique<RecordingBackend>(played));
        runtime.SetAudio(audio.get());
        context.BindInstance(audio);
        manager = context.NewComponentOnNewObject<AudioManager>("Audio Manager");
        context.Bind<AudioManager>().FromInstance(*manager);

        Engine::GameObject& hud = world.CreateObject("Countdown");
        // The HUD object stays inactive while its references are filled in and its dependencies
        // are injected. Switching it on last means the countdown becomes active with everything
        // already in place.
        hud.SetActive(false);
        Engine::GameObject& ring = world.CreateObject("Ring");
        ring.GetTransform().SetParent(&hud.GetTransform(), false);
        countdown = hud.AddComponent<BombCountdownView>();
        countdown->timer = Engine::Ref<Engine::GameObject>(&ring);
        countdown->timerImg = Engine::Ref<Engine::UiImage>(ring.AddComponent<Engine::UiImage>());
        countdown->timerTxt = Engine::Ref<Engine::Text>(ring.AddComponent<Engine::Text>());
        context.InjectComponent(*countdown);
        hud.SetActive(true);
    }
    ~BombTest() override
    {
        // The objects go first, while the audio service is still attached, so anything they do
        // with sound on their way out still finds it. Only then is the runtime's raw pointer
        // cleared, before the fixture's own members are destroyed.
        world.DestroyAllImmediately();
        runtime.SetAudio(nullptr);
    }

    // Instantiates a template from Templates/Combat through the context, so the copy is injected,
    // and parents it to the level. That parent matters to the last test, which searches for pads
    // and bombs from the level's root.
    Engine::GameObject& Place(const char* name, glm::vec3 at)
    {
        Engine::LoadErrors errors;
        Engine::Ref<Engine::GameObject> original =
            resources->Template(std::string("Templates/Combat/") + name, errors);
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(errors.empty()) << errors.front().Text();
        Engine::GameObject* copy = context.Instantiate(*original, &level->GetTransform());
        copy->GetTransform().SetPosition(at);
        return *copy;
    }
    BombController& Bomb(int id, glm::vec3 at)
    {
        auto* bomb = Place("Bomb", at).GetComponent<BombController>();
        // Replaces whatever ID the template carries. It is set before the next frame runs, so code
        // that reads the ID at start sees this value.
        bomb->ID = id;
        return *bomb;
    }
    RemoteController& Pad(int id, glm::vec3 at)
    {
        auto* pad = Place("DetonatorPad", at).GetComponent<RemoteController>();
        pad->ID = id;
        return *pad;
    }
    // Matches by substring, so "boom" counts each started clip whose name contains it, whatever
    // else the name holds.
    int Count(const std::string& clip) const
    {
        int n = 0;
        for (const std::string& name : played)
            n += name.find(clip) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> played;
    std::shared_ptr<Engine::AudioService> audio;
    AudioManager* manager = nullptr;
    BombCountdownView* countdown = nullptr;
};

// The blast is checked directly after Invoke with no frame in between, so the explosion and its
// kills have to happen inside the event call itself.
TEST_F(BombTest, ABlastStrikesEveryOpponentInItsRadiusWallOrNotAndNobodyElse)
{
    HumanPlayerController& self = Spawn({0, 0, -3.0f});
    level->SetIsActivated(true);
    BombController& bomb = Bomb(7, {0, 0, 4});
    ComputerPlayerController& near = Opponent({1.0f, 0, 4});
    // About 2.06 m from the bomb. The straight line to it crosses x = -1 at z = 4.25, which is
    // inside the wall added below, as that spans z from 2.5 to 5.5.
    ComputerPlayerController& behindWall = Opponent({-2.0f, 0, 4.5f});
    // Placed relative to bomb.radius, so the test still holds if the template's radius changes.
    // The extra 0.6 m leaves room for the body's own width.
    ComputerPlayerController& outside = Opponent({0, 0, 4 + bomb.radius + 0.6f});
    // A wall between the bomb and one of them shelters nobody.
    Engine::GameObject& wall = world.CreateObject("Wall");
    wall.GetTransform().SetPosition({-1.0f, 1.0f, 4});
    wall.AddComponent<Engine::BoxCollider>()->SetSize({0.3f, 2.0f, 3.0f});
    Frames(2);

    RemoteController::boom.Invoke(3); // another bomb's ID
    Frames(1);
    EXPECT_FALSE(bomb.HasExploded());
    EXPECT_FALSE(near.IsDead());

    RemoteController::boom.Invoke(7);
    EXPECT_TRUE(bomb.HasExploded());
    EXPECT_FALSE(bomb.model->ActiveSelf()) << "the bomb is gone";
    EXPECT_TRUE(bomb.fx->IsPlaying()) << "the blast plays";
    EXPECT_TRUE(near.IsDead());
    EXPECT_TRUE(behindWall.IsDead());
    EXPECT_EQ(std::count(announced.begin(), announced.end(), ExtraType::boomKill), 2)
        << "both are bomb kills";
    // The near opponent stands on the +x side, so its strike points towards positive x. Only the
    // one behind the wall, at x = -2, can give a facing near -0.97 and pass the -0.5 threshold.
    bool flungAway = false;
    for (const Impact& impact : Impacts())
    {
        EXPECT_EQ(impact.point, bomb.GetTransform().Position()) << "every strike comes from the bomb";
        flungAway = flungAway || impact.facing.x < -0.5f;
    }
    EXPECT_TRUE(flungAway) << "the one behind the wall is struck away from the blast";
    EXPECT_FALSE(outside.IsDead());
    EXPECT_FALSE(outside.IsDead());
    EXPECT_FALSE(self.IsDead()) << "the player is never hurt by a bomb";
    // The kills above need no frame, but the sound is counted only after one has run.
    Frames(1);
    EXPECT_EQ(Count("boom"), 1);

    const std::size_t impacts = Impacts().size();
    RemoteController::boom.Invoke(7);
    EXPECT_EQ(Impacts().size(), impacts) << "a bomb goes off once";
    Frames(1);
    EXPECT_EQ(Count("boom"), 1);

    // The blast's size follows the radius from the authored scale, however
    // often the bomb is switched on.
    const glm::vec3 scale = bomb.fx->GetTransform().LocalScale();
    // Switching the bomb off and on would scale the effect a second time if the size were computed
    // from the current scale instead of the authored one. With a radius of 4 the scale has to stay
    // 2, not grow.
    bomb.Owner().SetActive(false);
    bomb.Owner().SetActive(true);
    EXPECT_EQ(bomb.fx->GetTransform().LocalScale(), scale);
    EXPECT_NEAR(scale.x, bomb.radius * 0.5f, 1e-5f);
}

// The event is a broadcast: each bomb compares the ID for itself, so a shared ID sets off both.
// The bomb with ID 5 shows that the comparison is really made.
TEST_F(BombTest, TwoBombsOfOneIdGoOffTogether)
{
    BombController& first = Bomb(2, {0, 0, 4});
    BombController& second = Bomb(2, {3, 0, 6});
    BombController& other = Bomb(5, {-3, 0, 6});
    Frames(1);
    RemoteController::boom.Invoke(2);
    EXPECT_TRUE(first.HasExploded());
    EXPECT_TRUE(second.HasExploded());
    EXPECT_FALSE(other.HasExploded());
}

TEST_F(BombTest, SteppingOnAPadCountsThreeTwoOneWithATickEachThenSetsOffItsBomb)
{
    HumanPlayerController& self = Spawn({0, 0, -2});
    self.SetControl(true);
    RemoteController& pad = Pad(4, {0, 0, 1.5f});
    BombController& bomb = Bomb(4, {0, 0, 8});
    ComputerPlayerController& guard = Opponent({0.5f, 0, 8.5f});
    Frames(2);
    Engine::GameObject* visible =
        pad.GetTransform().GetChild(0) ? &pad.GetTransform().GetChild(0)->Owner() : nullptr;
    ASSERT_NE(visible, nullptr);
    EXPECT_TRUE(visible->ActiveSelf());

    // Run onto the pad and stand on it.
    device->PointerDown(1, {270, 300});
    Frames(1);
    device->PointerMove(1, {270, 400});
    // Stops as soon as the pad reports the player, with a limit of 90 frames, a second and a half,
    // so a player who misses the pad fails the assertion below instead of hanging the test.
    for (int i = 0; i < 90 && !pad.IsPlayerOnPad(); ++i)
        Frames(1);
    // Lifting the finger and taking control away both matter: a player who ran on would leave the
    // pad and stop the countdown.
    device->PointerUp(1, {270, 400});
    self.SetControl(false); // and stands still on it
    ASSERT_TRUE(pad.IsPlayerOnPad());
    EXPECT_FALSE(visible->ActiveSelf()) << "the pad's top hides while it is stood on";
    EXPECT_TRUE(countdown->IsCounting());
    EXPECT_EQ(countdown->timerTxt->GetText(), "3");
    std::vector<std::string> shown{countdown->timerTxt->GetText()};
    // The limit of 240 frames is four seconds, one more than the countdown takes.
    for (int i = 0; i < 240 && countdown->IsCounting(); ++i)
    {
        Frames(1);
        // Records a text only when it differs from the last one, so a "3" shown for sixty frames
        // is stored once. An empty text is skipped, so clearing the label does not count as a
        // step.
        if (!countdown->timerTxt->GetText().empty() && countdown->timerTxt->GetText() != shown.back())
            shown.push_back(countdown->timerTxt->GetText());
        // Without this check, leaving the pad would end the loop early and show up only as a
        // shortened list of numbers.
        ASSERT_TRUE(pad.IsPlayerOnPad()) << "the player stays on the pad";
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(Count("time"), 3) << "one tick at each new whole second";
    EXPECT_TRUE(bomb.HasExploded());
    EXPECT_TRUE(guard.IsDead());
    EXPECT_FALSE(pad.Owner().ActiveSelf()) << "a pad goes off once";
    EXPECT_FALSE(countdown->timer->ActiveSelf()) << "the countdown widget hides";
}

// A level with several pads: the countdown that runs out is the one of the
// pad stood on, so only its bomb goes off and the other pads stay armed.
TEST_F(BombTest, OnlyThePadStoodOnSetsOffItsBombWhenTheCountdownEnds)
{
    Spawn({0, 0, 1.5f}); // on the first pad from the start
    RemoteController& near = Pad(1, {0, 0, 1.5f});
    BombController& nearBomb = Bomb(1, {0, 0, 8});
    RemoteController& far = Pad(2, {0, 0, 30});
    BombController& farBomb = Bomb(2, {0, 0, 40});
    Frames(3);
    ASSERT_TRUE(near.IsPlayerOnPad());
    // Waits on the bomb instead of the countdown, so the loop ends in the very frame the explosion
    // is visible to the test.
    for (int i = 0; i < 240 && !nearBomb.HasExploded(); ++i)
        Frames(1);
    EXPECT_TRUE(nearBomb.HasExploded());
    EXPECT_FALSE(near.Owner().ActiveSelf());
    EXPECT_FALSE(farBomb.HasExploded()) << "a pad nobody stood on sets nothing off";
    EXPECT_TRUE(far.Owner().ActiveSelf()) << "and is still there to be used";
}

TEST_F(BombTest, SteppingOffThePadCallsTheBombOff)
{
    HumanPlayerController& self = Spawn({0, 0, 1.5f}); // on the pad from the start
    RemoteController& pad = Pad(1, {0, 0, 1.5f});
    BombController& bomb = Bomb(1, {0, 0, 8});
    Frames(3);
    ASSERT_TRUE(pad.IsPlayerOnPad());
    // Just over a second in, the label has gone from 3 to 2, so two ticks have been played. The
    // final count relies on this.
    Frames(60); // a second of the three
    EXPECT_EQ(countdown->timerTxt->GetText(), "2");
    // The physics body and the transform are both moved, so neither is left at the old place to
    // bring the player back onto the pad.
    self.Body()->SetPosition({0, 0, -3});
    self.GetTransform().SetPosition({0, 0, -3});
    Frames(3);
    EXPECT_FALSE(pad.IsPlayerOnPad());
    EXPECT_FALSE(countdown->IsCounting());
    EXPECT_TRUE(pad.GetTransform().GetChild(0)->Owner().ActiveSelf());
    // Four seconds is longer than a full countdown, so one that was only hidden, or was still
    // running unseen, would have set the bomb off by now.
    Frames(240);
    EXPECT_FALSE(bomb.HasExploded()) << "a stopped countdown never sets anything off";
    EXPECT_TRUE(pad.Owner().ActiveSelf());
    EXPECT_EQ(Count("time"), 2) << "3 and 2 were shown";
}

// The same faults are reported in two ways. Each pad logs its own at start, which gives three
// messages, while DetonatorProblems returns one entry per fault and folds the two pads sharing an
// ID into one, which gives two.
TEST_F(BombTest, APadWithoutItsBombOrSharingItsIdIsNamedWithItsFile)
{
    // In a level at run time: the level's root holds its pads and bombs, and
    // each pad names its own problem when it starts.
    TestSupport::LogCapture log;
    RemoteController& lonely = Pad(9, {0, 0, 4});
    // The names are set before the first frame because the messages logged at start quote them.
    lonely.Owner().SetName("Lonely Pad");
    RemoteController& first = Pad(3, {2, 0, 4});
    first.Owner().SetName("Pad A");
    RemoteController& second = Pad(3, {4, 0, 4});
    second.Owner().SetName("Pad B");
    // Gives the pair its bomb, so the shared ID is the only thing wrong with those two pads.
    Bomb(3, {0, 0, 9});
    // Called before any frame has run: it reads the objects under the level's root and does not
    // depend on the pads having started.
    const std::vector<std::string> problems = DefaultNamespace::DetonatorProblems(level->Owner());
    Frames(1);
    const std::vector<std::string> logged = log.Texts(Engine::Log::ELevel::Error);
    ASSERT_EQ(logged.size(), 3u) << "the lonely pad, and each pad of the pair";
    EXPECT_NE(logged[0].find("\"Lonely Pad\" has ID 9, which no bomb carries"), std::string::npos)
        << logged[0];
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("\"Lonely Pad\" has ID 9, which no bomb carries"), std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("\"Pad A\" and \"Pad B\" share ID 3"), std::string::npos) << problems[1];

    // In --validate: the same problems, against the scene's file.
    namespace fs = std::filesystem;
    // The process ID in the folder name keeps test runs going on at the same time apart.
    const fs::path root = fs::temp_directory_path() / ("vaultline-pads-" + std::to_string(getpid()));
    fs::create_directories(root / "Scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the validator reads it.
    std::ofstream(root / "Scenes" / "Pads.json") << R"({ "kind": "scene", "name": "Pads", "objects": [
        { "name": "Level", "children": [
          { "name": "Pad", "components": [ { "type": "RemoteController", "fields": { "ID": 2 } } ] },
          { "name": "Bombs", "children": [
            { "name": "Bomb", "components": [ { "type": "BombController", "fields": { "ID": 1 } } ] } ] } ] } ] })";
    const Engine::LoadErrors errors = Engine::AssetValidator::Validate(root.string(), {});
    // Removed before the assertions, so a failing ASSERT does not leave the folder behind.
    fs::remove_all(root);
    // The bomb with ID 1 has no pad either, yet a single error is expected: a pad without a bomb
    // is reported, a bomb without a pad is not.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].Text().find("Pads.json"), std::string::npos) << errors[0].Text();
    // Here the pad is named by its path from the scene's root, while the messages at run time use
    // the object's own name.
    EXPECT_NE(errors[0].Text().find("\"Level/Pad\" has ID 2"), std::string::npos) << errors[0].Text();
}

} // namespace
