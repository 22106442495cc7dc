/*
 * Plays an animator controller on a game object: it takes parameter writes and state queries from
 * callers and turns elapsed time into a pose and animation events. Advance is the main path: it
 * binds on first use, updates the state machine, applies the machine's samples to the pose and
 * raises the collected events last. The parameter setters and getters share one checked lookup and
 * one array of numbers inside the machine. mController owns the controller data while the machine
 * is handed a raw pointer to it, so SetController replaces both together.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Assert.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

VL_REGISTER_COMPONENT(Animator);

namespace
{
const char* TypeNameOf(EAnimatorParameterType type)
{
    switch (type)
    {
    case EAnimatorParameterType::Float:
        return "float";
    case EAnimatorParameterType::Int:
        return "int";
    case EAnimatorParameterType::Bool:
        return "bool";
    case EAnimatorParameterType::Trigger:
        return "trigger";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new parameter type is not handled above.
    return "?";
}
} // namespace

Animator::Animator(AnimatorControllerPtr controllerData)
{
    SetController(std::move(controllerData));
}

Animator::~Animator() = default;

// Passing null empties the animator only until EnsureBound or Rebind runs: if the authored
// reference is set, they load that controller again.
void Animator::SetController(AnimatorControllerPtr controllerData)
{
    mController = std::move(controllerData);
    // The pose was bound for the previous controller, so it is unbound here and EnsureBound binds
    // it anew on the next Advance.
    mPose->Unbind();
    mMachine.Reset(mController.get());
}

void Animator::SetSpeed(float speed)
{
    // Zero is accepted and makes Advance hand the machine 0 seconds. A refused value leaves the
    // last speed in force.
    if (!VL_VERIFY(speed >= 0.0f && std::isfinite(speed),
                   "Animator: speed {} must be finite and not negative", speed))
        return;
    mSpeed = speed;
}

// Turns an id into an index into the machine's values, or -1 after reporting why not. It asks the
// machine for its controller and does not load the authored reference, so SetController,
// EnsureBound or Rebind must have run first.
int Animator::Parameter(int id, EAnimatorParameterType type, const char* operation) const
{
    const AnimatorController* data = mMachine.Controller();
    if (!VL_VERIFY(data, "Animator on {}: {} without a controller", Owner().Description(), operation))
        return -1;
    const int index = data->FindParameter(id);
    if (!VL_VERIFY(index >= 0, "Animator on {}: {}: controller \"{}\" has no such parameter (id {})",
                   Owner().Description(), operation, data->name, id))
        return -1;
    const EAnimatorParameterType actual = data->parameters[index].type;
    // A trigger reads like a bool; everything else must match.
    const bool readsTrigger = type == EAnimatorParameterType::Bool &&
                              actual == EAnimatorParameterType::Trigger &&
                              std::string_view(operation) == "GetBool";
    // `operation` is more than message text: the exact string "GetBool" is what lets a trigger be
    // read as a bool. SetBool on a trigger is refused, because its operation name differs.
    if (!VL_VERIFY(type == actual || readsTrigger, "Animator on {}: {}: \"{}\" is a {} parameter",
                   Owner().Description(), operation, data->parameters[index].name, TypeNameOf(actual)))
        return -1;
    return index;
}

void Animator::SetTrigger(int id)
{
    if (const int i = Parameter(id, EAnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        mMachine.Values()[i] = 1.0f;
}

void Animator::ResetTrigger(int id)
{
    if (const int i = Parameter(id, EAnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        mMachine.Values()[i] = 0.0f;
}

void Animator::SetBool(int id, bool value)
{
    if (const int i = Parameter(id, EAnimatorParameterType::Bool, "SetBool"); i >= 0)
        mMachine.Values()[i] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(int id) const
{
    const int i = Parameter(id, EAnimatorParameterType::Bool, "GetBool");
    return i >= 0 && mMachine.Values()[i] != 0.0f;
}

void Animator::SetFloat(int id, float value)
{
    // A NaN parameter fails every condition and weighs every blend motion
    // at 0: the pose would freeze on whatever was written last.
    if (!VL_VERIFY(!std::isnan(value), "Animator: float parameter set to NaN; kept the last value"))
        return;
    if (const int i = Parameter(id, EAnimatorParameterType::Float, "SetFloat"); i >= 0)
        mMachine.Values()[i] = value;
}

float Animator::GetFloat(int id) const
{
    const int i = Parameter(id, EAnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? mMachine.Values()[i] : 0.0f;
}

void Animator::SetInteger(int id, int value)
{
    // Integers are stored as floats, which are exact up to 16777216 in size; 16777217 would read
    // back as 16777216.
    if (const int i = Parameter(id, EAnimatorParameterType::Int, "SetInteger"); i >= 0)
        mMachine.Values()[i] = static_cast<float>(value);
}

int Animator::GetInteger(int id) const
{
    const int i = Parameter(id, EAnimatorParameterType::Int, "GetInteger");
    // The cast drops any fraction towards zero, so a stored 2.7 reads as 2. A failed lookup gives
    // 0, which callers cannot tell from a real 0.
    return i >= 0 ? static_cast<int>(mMachine.Values()[i]) : 0;
}

bool Animator::HasParameter(std::string_view name) const
{
    return mMachine.Controller() && mMachine.Controller()->FindParameter(name) >= 0;
}

bool Animator::IsInTransition(int layer) const
{
    // The check only reports: a call with another layer still gets layer 0's answer.
    VL_VERIFY(layer == 0, "Animator: only layer 0 exists");
    return mMachine.Controller() && mMachine.InTransition();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    VL_VERIFY(layer == 0, "Animator: only layer 0 exists");
    const AnimatorController* data = mMachine.Controller();
    if (!data)
        return {};
    const auto& playback = mMachine.Current();
    // The first member points into the controller's own state list, so the result is good only
    // while that controller lives.
    return {&data->states[playback.state], playback.time, mMachine.StateLength(playback.state)};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const
{
    VL_VERIFY(layer == 0, "Animator: only layer 0 exists");
    const AnimatorController* data = mMachine.Controller();
    if (!data || !mMachine.InTransition())
        return {};
    const auto& playback = mMachine.Next();
    return {&data->states[playback.state], playback.time, mMachine.StateLength(playback.state)};
}

float Animator::TransitionProgress(int layer) const
{
    VL_VERIFY(layer == 0, "Animator: only layer 0 exists");
    return mMachine.TransitionProgress();
}

void Animator::EnsureBound()
{
    if (!mController && controller)
        SetController(controller.Shared());
    if (mController && !mPose->IsBound())
    {
        // Callers may have set parameters on mMachine before the first bind. A separate machine,
        // reset to the same controller, gives Bind the starting values without touching theirs.
        AnimatorStateMachine fresh;
        fresh.Reset(mController.get());
        mPose->Bind(Owner(), *mController, fresh.Values());
    }
}

void Animator::Rebind()
{
    if (!mController && controller)
        SetController(controller.Shared());
    if (!mController)
        return;
    // The order matters: the reset comes first so that WriteDefaults and Bind both work on the
    // reset values, and the defaults are written through the old binding before the nodes are
    // looked up again.
    mMachine.Reset(mController.get());
    if (mPose->IsBound())
        mPose->WriteDefaults(mMachine.Values());
    // Look the nodes up again (the hierarchy may have changed), keeping the
    // defaults just written.
    mPose->Bind(Owner(), *mController, mMachine.Values());
}

bool Animator::Play(std::string_view stateName, float normalizedTime)
{
    const AnimatorController* data = mMachine.Controller();
    if (!VL_VERIFY(data, "Animator on {}: Play without a controller", Owner().Description()))
        return false;
    const int state = data->FindState(stateName);
    if (!VL_VERIFY(state >= 0, "Animator on {}: controller \"{}\" has no state \"{}\"", Owner().Description(),
                   data->name, stateName))
        return false;
    // Only the machine moves here; the pose follows when the next Advance applies it.
    mMachine.JumpTo(state, normalizedTime);
    return true;
}

void Animator::Advance(float seconds)
{
    // Time that is no number would stay in the state's clock for good.
    if (!VL_VERIFY(std::isfinite(seconds), "Animator: advanced by {} s; nothing played", seconds))
        return;
    EnsureBound();
    if (!mController)
        return;
    // Keep the controller alive while receivers run: one may replace it.
    const AnimatorControllerPtr keep = mController;
    // With a speed of 2, a step of 0.02 s moves the machine by 0.04 s. Events come last, so
    // receivers see the finished pose and may replace the controller without disturbing Apply.
    mMachine.Update(seconds * mSpeed);
    mPose->Apply(*keep, mMachine.Samples(), mMachine.SnapshotWeight(), mMachine.SnapshotRequested(),
                 mMachine.Values());
    RaiseEvents();
}

void Animator::RaiseEvents()
{
    const auto& windows = mMachine.Windows();
    if (windows.empty())
        return;
    const AnimatorControllerPtr keep = mController;
    // The pointers left from the last call may belong to clips that are gone, so they are cleared
    // before anything reads them.
    mEvents->clear();
    // All windows are gathered before any receiver runs, since a receiver that calls SetController
    // or Play changes the machine that owns them. The stored pointers lead into the clips' events,
    // which `keep` holds alive.
    for (const auto& window : windows)
        keep->clips[window.clip]->ForEachEvent(window.from, window.to, window.includeFrom,
                                               [this](const AnimationEvent& event)
                                               { mEvents->push_back(&event); });
    if (mEvents->empty())
        return;
    // Receivers may change anything: work on a copy of the list and stop as
    // soon as this animator or its object is going away.
    const std::vector<const AnimationEvent*> events = mEvents;
    const Ref<Animator> self(this);
    for (const AnimationEvent* event : events)
    {
        // self is tested first because the other two tests read members of this animator, which an
        // earlier receiver may have destroyed.
        if (!self.IsValid() || IsDestroyPending() || Owner().IsDestroyPending())
            return;
        bool heard = false;
        GameObject& owner = Owner();
        // The size and the component are read afresh on each pass, because a receiver may add or
        // remove components and an iterator would not survive that.
        for (std::size_t i = 0; i < owner.Components().size(); ++i)
        {
            Component* component = owner.Components()[i].get();
            if (component->IsDestroyPending() || !component->IsEnabled())
                continue;
            if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(component))
            {
                heard = true;
                receiver->OnAnimationEvent(event->function, event->argument, event->hasArgument);
                // Tested right after the call, before the code below touches mUnheard.
                if (!self.IsValid() || IsDestroyPending())
                    return;
            }
        }
        // Each function name is warned about once per animator. Neither SetController nor Rebind
        // clears the list, so a new controller does not repeat the warning.
        if (!heard && std::find(mUnheard->begin(), mUnheard->end(), event->function) == mUnheard->end())
        {
            mUnheard->push_back(event->function);
            Log::WarningFrom("Animator", "event \"{}\" of {} has no receiver on the object", event->function,
                             owner.Description());
        }
    }
}

void Animator::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "controller", controller);
    Field(visitor, "unscaledTime", unscaledTime);
    Field(visitor, "speed", mSpeed);
}

void Animator::OnEnable()
{
    // A world may have no animation system, in which case the animator is simply not registered.
    // OnDisable mirrors this call.
    if (AnimationSystem* system = AnimationSystem::Of(GetWorld()))
        system->Add(*this);
}

void Animator::OnDisable()
{
    if (AnimationSystem* system = AnimationSystem::Of(GetWorld()))
        system->Remove(*this);
}

} // namespace Engine
