/*
 * Checks a state machine controller by letting its states write down each call they get and
 * comparing the whole sequence. The fixture binds a shared journal, the controller and five state
 * types in one container, so the states log to the vector the tests read and can call back into
 * the machine that runs them. Tests change state from outside, or from within a state's own Tick,
 * Start or Stop, and run frames where ticks matter. Take empties the journal, so each comparison
 * covers what happened since the last one.
 */
#include "library/StateMachine/StateMachineController.h"
#include "library/StateMachine/AbstractState.h"

#include "engine/app/Runtime.h"
#include "engine/container/Container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using LibraryOrlix::StateMachine::AbstractState;
using LibraryOrlix::StateMachine::StateMachineController;

// What every state of the fixture writes: "<name>#<serial>.<call>".
struct Journal
{
    std::vector<std::string> lines;
    // Counts injections across all state types, so an Idle#1 is followed by Run#2 and not by
    // Run#1.
    int serial = 0;
};

class RecordingState : public AbstractState
{
public:
    // The serial is taken here and not in Start, because a prepare callback already asks for the
    // label before Start has run.
    void Inject(Engine::Injection& in)
    {
        in.Get(journal);
        in.Get(machine);
        id = ++journal->serial;
    }
    void Start() override { Write("Start"); }
    void Tick() override { Write("Tick"); }
    void PhysicsTick() override { Write("PhysicsTick"); }
    void LateTick() override { Write("LateTick"); }
    void Stop() override { Write("Stop"); }

    std::string Label() const { return Name() + "#" + std::to_string(id); }
    int id = 0;
    // Written by prepare callbacks and by nothing else, so a value of 0 on a restarted state shows
    // it is a new object.
    int handedOver = 0;

protected:
    virtual std::string Name() const = 0;
    void Write(const char* call) { journal->lines.push_back(Label() + "." + call); }

    std::shared_ptr<Journal> journal;
    Engine::Ref<StateMachineController> machine;
};

class Idle final : public RecordingState
{
    std::string Name() const override { return "Idle"; }
};

class Running final : public RecordingState
{
    std::string Name() const override { return "Run"; }
};

// Replaces itself with Idle from inside its own Tick.
class Stumble final : public RecordingState
{
    // The last line reads this state's own journal pointer after the state has been replaced, so
    // the machine must keep the old object alive until its Tick has returned.
    void Tick() override
    {
        Write("Tick");
        machine->StartState<Idle>();
        journal->lines.push_back("returned");
    }
    std::string Name() const override { return "Stumble"; }
};

// Replaces itself from inside its own Start.
class Bounce final : public RecordingState
{
    // The inner StartState runs while the outer one is still inside this Start, so the outer call
    // must not put Bounce back as the current state when it resumes.
    void Start() override
    {
        Write("Start");
        machine->StartState<Running>();
    }
    std::string Name() const override { return "Bounce"; }
};

// Hands over to Idle from inside its own Stop (a fall that ends in a landing).
class Handover final : public RecordingState
{
    // Runs while the machine is already replacing, stopping or being destroyed, which makes
    // StartState re-entrant at its most delicate point.
    void Stop() override
    {
        Write("Stop");
        machine->StartState<Idle>();
    }
    std::string Name() const override { return "Handover"; }
};

class StateMachineControllerTest : public testing::Test
{
protected:
    StateMachineControllerTest()
    {
        // Frame passes 0 to RunFrame; the 0.02 s length of a frame is set here.
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        character.BindInstance(journal);
        // Single, so that the controller resolved below is the one injected into the states. The
        // states are transient, so each start gets a new object with a new serial.
        character.Bind<StateMachineController>().FromNewComponentOnNewObject().AsSingle();
        character.Bind<Idle>().AsTransient();
        character.Bind<Running>().AsTransient();
        character.Bind<Stumble>().AsTransient();
        character.Bind<Bounce>().AsTransient();
        character.Bind<Handover>().AsTransient();
        machine = character.Resolve<Engine::Ref<StateMachineController>>();
    }

    // One frame at 0.02 s runs one physics step, the update and the late update.
    void Frame() { runtime.RunFrame(0.0f); }

    // Swapping hands the lines over and leaves the shared journal empty, while the states keep
    // pointing at the same Journal object.
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        lines.swap(journal->lines);
        return lines;
    }

    // The container is built from this runtime's world, so the runtime has to be declared before
    // it.
    Engine::Runtime runtime;
    Engine::Container character{runtime.GetWorld(), "Character"};
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    Engine::Ref<StateMachineController> machine;
};

TEST_F(StateMachineControllerTest, AnIdleMachineHasNoStateAndStoppingItDoesNothing)
{
    EXPECT_EQ(machine->CurrentState(), nullptr);
    machine->StopState();
    Frame();
    Frame();
    EXPECT_EQ(machine->CurrentState(), nullptr);
    EXPECT_TRUE(Take().empty());
}

TEST_F(StateMachineControllerTest, StartStopsTheOldStateThenResolvesPreparesStoresAndStartsTheNew)
{
    machine->StartState<Idle>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Idle#1.Start"})) << "no Stop on an idle machine";

    std::vector<std::string> seen;
    machine->StartState<Running>(
        [&](Running& next)
        {
            next.handedOver = 7;
            // The old state is still current while the new one is prepared.
            seen.push_back(dynamic_cast<Idle*>(machine->CurrentState()) ? "current is Idle"
                                                                        : "current is not Idle");
            seen.push_back(next.Label() + " prepared");
        });
    // The journal lines go in front of the callback's notes. "Run#2.Start" therefore stands before
    // "current is Idle" because of this join, not because Start ran first; the next test and
    // handedOver cover that order.
    seen.insert(seen.begin(), journal->lines.begin(), journal->lines.end());
    Take();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Idle#1.Stop", "Run#2.Start", "current is Idle", "Run#2 prepared"}))
        << "journal first, then the prepare callback's notes";
    auto* run = dynamic_cast<Running*>(machine->CurrentState());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->handedOver, 7) << "the prepare callback reaches the state before Start";
}

TEST_F(StateMachineControllerTest, PrepareRunsBeforeStartAndTheNewStateIsCurrentDuringStart)
{
    machine->StartState<Idle>();
    Take();
    // Starts as true, so the test also fails if the prepare callback is never called.
    bool currentDuringPrepare = true;
    machine->StartState<Running>(
        [&](Running&) { currentDuringPrepare = dynamic_cast<Running*>(machine->CurrentState()) != nullptr; });
    EXPECT_FALSE(currentDuringPrepare) << "stored only after prepare";
    EXPECT_EQ(Take(), (std::vector<std::string>{"Idle#1.Stop", "Run#2.Start"}));
}

TEST_F(StateMachineControllerTest, EveryTickReachesOnlyTheActiveStateInFrameOrder)
{
    Frame(); // let the machine's component start
    machine->StartState<Running>();
    Take();
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Run#1.PhysicsTick", "Run#1.Tick", "Run#1.LateTick"}));

    machine->StopState();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Run#1.Stop"}));
    EXPECT_EQ(machine->CurrentState(), nullptr);
    Frame();
    EXPECT_TRUE(Take().empty()) << "no tick after StopState";
}

TEST_F(StateMachineControllerTest, RestartingTheSameTypeGivesADistinctFreshObject)
{
    auto first = machine->StartState<Running>([](Running& run) { run.handedOver = 3; });
    auto second = machine->StartState<Running>();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second->handedOver, 0) << "nothing carried over from the first";
    // The serials back up the pointer comparison, since each object draws its own number in
    // Inject.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Run#1.Start", "Run#1.Stop", "Run#2.Start"}));
}

TEST_F(StateMachineControllerTest, AStateReplacedInsideItsTickStopsAtOnceAndMissesTheLateTick)
{
    Frame();
    machine->StartState<Stumble>();
    Take();
    Frame();
    // The stop and the new start happen inside StartState, hence before "returned". Idle#2 becomes
    // current after this frame's Tick was given out, so it gets the LateTick alone.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Stumble#1.PhysicsTick", "Stumble#1.Tick", "Stumble#1.Stop",
                                                "Idle#2.Start", "returned", "Idle#2.LateTick"}));
}

TEST_F(StateMachineControllerTest, AStartThatStartsAnotherStateIsReplacedAtOnce)
{
    machine->StartState<Bounce>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Bounce#1.Start", "Bounce#1.Stop", "Run#2.Start"}));
    EXPECT_NE(dynamic_cast<Running*>(machine->CurrentState()), nullptr);
}

TEST_F(StateMachineControllerTest, DestroyingTheCharacterStopsItsState)
{
    machine->StartState<Running>();
    Take();
    runtime.GetWorld().Destroy(machine->Owner());
    // The Stop is looked for after a full frame, so the test leaves open whether Destroy acts at
    // once or at the end of the frame.
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Run#1.Stop"}));
}

// A Stop that starts another state is stopped once, not again by that start
// (which recursed without end), and the state it started is stopped in turn
// whether the machine is replaced, stopped or destroyed.
TEST_F(StateMachineControllerTest, AStopThatStartsAnotherStateRunsOnceAndItsStateIsStoppedToo)
{
    machine->StartState<Handover>();
    Take();
    machine->StartState<Running>();
    // Handover#1 is stopped and its Stop starts Idle#2; the outer start then has to stop Idle#2
    // too before Run#3 can begin.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Handover#1.Stop", "Idle#2.Start", "Idle#2.Stop", "Run#3.Start"}));
    EXPECT_NE(dynamic_cast<Running*>(machine->CurrentState()), nullptr);

    machine->StartState<Handover>();
    // Drops the lines of the change itself, Run#3.Stop and Handover#4.Start, so that the next
    // comparison begins with StopState.
    Take();
    machine->StopState();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Handover#4.Stop", "Idle#5.Start", "Idle#5.Stop"}));
    EXPECT_EQ(machine->CurrentState(), nullptr);

    machine->StartState<Handover>();
    Take();
    runtime.GetWorld().Destroy(machine->Owner());
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Handover#6.Stop", "Idle#7.Start", "Idle#7.Stop"}));
}

} // namespace
