// The JSON reading of clips and controllers: the only place of the
// animation facility that names nlohmann's types.

#include "engine/animation/backend/AnimationJson.h"
#include "engine/animation/AnimationAssets.h"
#include "engine/content/AssetValidator.h"
#include "engine/content/Resources.h"
#include "engine/content/backend/JsonDocument.h"
#include "engine/content/backend/JsonFormatError.h"
#include "engine/io/backend/JsonText.h"
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Engine
{

namespace
{

using Json = nlohmann::json;

// The helpers here report trouble through FailJson, which does not return; the public parse
// functions catch what it throws. The path names the faulty value, as in "$.tracks[0].keys[2][1]".
float Number(const Json& json, const std::string& path)
{
    if (!json.is_number())
        FailJson(path, "expected a number");
    float value = 0.0f;
    if (!JsonToFloat(json, value))
        FailJson(path, "expected a finite number");
    return value;
}

// Only a missing key gives the fallback. 2.0 is read as 2, while 2.5 and 3000000000 fail.
int WholeNumberOr(const Json& object, const char* key, int fallback, const std::string& path)
{
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    int value = 0;
    if (JsonToInt(*it, value))
        return value;
    // "2.0" is a whole number too; a fraction or a value beyond an int is
    // an authoring mistake, not something to truncate or wrap.
    if (it->is_number_float())
    {
        const double number = it->get<double>();
        // The range is tested before the cast, because casting a double outside the range of int
        // is undefined. Both limits are exact as doubles.
        if (std::trunc(number) == number && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
    }
    FailJson(path + "." + key, "expected a whole number that fits an int");
}

// A key that is present must hold a number: null or a string fails instead of falling back.
float NumberOr(const Json& object, const char* key, float fallback, const std::string& path)
{
    auto it = object.find(key);
    return it == object.end() ? fallback : Number(*it, path + "." + key);
}

bool BoolOr(const Json& object, const char* key, bool fallback, const std::string& path)
{
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    // 0 and 1 are not taken for false and true.
    if (!it->is_boolean())
        FailJson(path + "." + key, "expected true or false");
    return it->get<bool>();
}

std::string StringOr(const Json& object, const char* key, std::string fallback, const std::string& path)
{
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (!it->is_string())
        FailJson(path + "." + key, "expected a string");
    return it->get<std::string>();
}

// Returns a reference into the given object, which must outlive its use.
const Json& Member(const Json& object, const char* key, const std::string& path)
{
    auto it = object.find(key);
    if (it == object.end())
        FailJson(path, std::string("\"") + key + "\" is missing");
    return *it;
}

const Json& ArrayOf(const Json& object, const char* key, const std::string& path)
{
    // Static, so that a reference to it can be returned when the key is absent. Callers then loop
    // zero times and need no case for a missing list.
    static const Json empty = Json::array();
    auto it = object.find(key);
    if (it == object.end())
        return empty;
    if (!it->is_array())
        FailJson(path + "." + key, "expected a list");
    return *it;
}

// Shared by curves and node tracks, with linear as the default. The names must match exactly, case
// included.
EInterpolation Interpolation(const Json& object, const std::string& path)
{
    const std::string name = StringOr(object, "interpolation", "linear", path);
    if (name == "linear")
        return EInterpolation::Linear;
    if (name == "step")
        return EInterpolation::Step;
    if (name == "smooth")
        return EInterpolation::Smooth;
    FailJson(path + ".interpolation", "expected \"linear\", \"step\" or \"smooth\", not \"" + name + "\"");
}

// Keys are rows: [time, value...]. Times must rise.
std::vector<float> Row(const Json& key, std::size_t minCount, std::size_t maxCount, const std::string& path)
{
    // Both bounds are inclusive and count the time as well as the values: 2 to 4 allows a time
    // with one to three values.
    if (!key.is_array() || key.size() < minCount || key.size() > maxCount)
        FailJson(path, "expected a key [time, " + std::to_string(minCount - 1) + " value(s)]");
    std::vector<float> row;
    for (std::size_t i = 0; i < key.size(); ++i)
        row.push_back(Number(key[i], path + "[" + std::to_string(i) + "]"));
    return row;
}

void CheckTime(float time, float previous, bool first, const std::string& path)
{
    // `previous` is ignored for the first key, which may sit at 0 or later. Equal times are
    // refused too: Curve divides by the difference of neighbouring times, so 0, 0.5, 0.5 fails at
    // the third key.
    if (time < 0.0f)
        FailJson(path, "a key time may not be negative");
    if (!first && time <= previous)
        FailJson(path, "key times must rise");
}

// Builds a curve in two passes: the keys are read and checked first, then tangents are worked out
// for the keys that gave none, since a slope needs the key on either side.
AnimationCurve Curve(const Json& object, const std::string& path)
{
    const EInterpolation interpolation = Interpolation(object, path);
    const Json& keys = Member(object, "keys", path);
    if (!keys.is_array() || keys.empty())
        FailJson(path + ".keys", "expected a list of at least one key");
    std::vector<Keyframe> frames;
    std::vector<bool> explicitTangents;
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const std::string at = path + ".keys[" + std::to_string(i) + "]";
        const std::vector<float> row = Row(keys[i], 2, 4, at);
        // Row lets three numbers through because it knows only a range. Two mean time and value;
        // four add the in and out tangents.
        if (row.size() == 3)
            FailJson(at, "give both tangents or none");
        CheckTime(row[0], frames.empty() ? 0.0f : frames.back().time, frames.empty(), at);
        Keyframe key{row[0], row[1], 0.0f, 0.0f};
        if (row.size() == 4)
        {
            key.inTangent = row[2];
            key.outTangent = row[3];
        }
        frames.push_back(key);
        // Stays in step with `frames`, index for index, so the second pass can leave authored
        // tangents alone.
        explicitTangents.push_back(row.size() == 4);
    }
    // Tangents that make the Hermite segments of AnimationCurve linear,
    // stepped or Catmull-Rom smooth.
    const std::size_t n = frames.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        // Authored tangents win over the curve's interpolation, key by key, so one curve can mix
        // both.
        if (explicitTangents[i])
            continue;
        // The slopes to the neighbours, or 0 where there is none. For keys [0, 0], [1, 2] and [3,
        // 4], the middle key gets 2 coming in and 1 going out. CheckTime made the times rise, so
        // the divisor is never 0.
        const float slopeIn =
            i > 0 ? (frames[i].value - frames[i - 1].value) / (frames[i].time - frames[i - 1].time) : 0.0f;
        const float slopeOut =
            i + 1 < n ? (frames[i + 1].value - frames[i].value) / (frames[i + 1].time - frames[i].time)
                      : 0.0f;
        switch (interpolation)
        {
        case EInterpolation::Linear:
            // Each end of a segment gets that segment's own slope, so the curve runs straight and
            // may turn sharply at a key.
            frames[i].inTangent = slopeIn;
            frames[i].outTangent = slopeOut;
            break;
        case EInterpolation::Step:
            // An infinite tangent is the sign for a step, not a slope to calculate with.
            frames[i].inTangent = std::numeric_limits<float>::infinity();
            frames[i].outTangent = std::numeric_limits<float>::infinity();
            break;
        case EInterpolation::Smooth:
        {
            // The first and last keys are flat, and so is a lone key. Others take the slope
            // between their two neighbours: for the keys above, the middle one gets 4 / 3 on both
            // sides, so the curve has no corner there.
            const float tangent = (i == 0 || i + 1 == n) ? 0.0f
                                                         : (frames[i + 1].value - frames[i - 1].value) /
                                                               (frames[i + 1].time - frames[i - 1].time);
            frames[i].inTangent = frames[i].outTangent = tangent;
            break;
        }
        }
    }
    return AnimationCurve(std::move(frames));
}

// Reads one animated property of one node. The property decides both the shape of a key and which
// single list is filled: rotations, flags or vectors.
NodeTrack Track(const Json& object, const std::string& path)
{
    if (!object.is_object())
        FailJson(path, "expected a track object");
    NodeTrack track;
    track.node = StringOr(object, "node", "", path);
    const std::string property = StringOr(object, "property", "", path);
    if (property == "position")
        track.property = ENodeProperty::Position;
    else if (property == "rotation")
        track.property = ENodeProperty::Rotation;
    else if (property == "scale")
        track.property = ENodeProperty::Scale;
    else if (property == "active")
        track.property = ENodeProperty::Active;
    else
        FailJson(path + ".property",
                 "expected \"position\", \"rotation\", \"scale\" or \"active\", not \"" + property + "\"");
    // Kept on the track as a mode; unlike Curve, no tangents are worked out here.
    track.interpolation = Interpolation(object, path);
    const Json& keys = Member(object, "keys", path);
    if (!keys.is_array() || keys.empty())
        FailJson(path + ".keys", "expected a list of at least one key");
    float previous = 0.0f;
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const std::string at = path + ".keys[" + std::to_string(i) + "]";
        const bool flag = track.property == ENodeProperty::Active;
        // An active key is [time, value]; the other properties take [time, x, y, z]. The fixed
        // counts are what make the indexing of the row below valid.
        const std::vector<float> row = flag ? Row(keys[i], 2, 2, at) : Row(keys[i], 4, 4, at);
        CheckTime(row[0], previous, i == 0, at);
        previous = row[0];
        switch (track.property)
        {
        case ENodeProperty::Rotation:
            // Authored as Euler degrees, the way the rest of the engine
            // writes rotations.
            track.rotations.push_back({row[0], Math::FromEuler({row[1], row[2], row[3]})});
            break;
        case ENodeProperty::Active:
            // The value is a number, because Row reads nothing else: [0.5, 1] switches on at 0.5
            // s, and [0.5, true] fails.
            track.flags.push_back({row[0], row[1] != 0.0f});
            break;
        default:
            // Position and scale share this list, and the track's property tells them apart.
            track.vectors.push_back({row[0], {row[1], row[2], row[3]}});
            break;
        }
    }
    return track;
}

// Builds a clip from its own document or from an object written inside a controller's state.
// `path` is the prefix for errors in either case, such as "$.states[1].clip".
std::shared_ptr<AnimationClip> Clip(const Json& root, std::string_view name, const std::string& path)
{
    if (!root.is_object())
        FailJson(path, "a clip is a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    // The name passed in is only the fallback; a "name" in the JSON replaces it.
    clip->name = StringOr(root, "name", std::string(name), path);
    clip->length = NumberOr(root, "length", 0.0f, path);
    if (clip->length < 0.0f)
        FailJson(path + ".length", "a clip cannot be shorter than 0 s");
    clip->loop = BoolOr(root, "loop", false, path);
    const Json& tracks = ArrayOf(root, "tracks", path);
    for (std::size_t i = 0; i < tracks.size(); ++i)
        clip->nodeTracks.push_back(Track(tracks[i], path + ".tracks[" + std::to_string(i) + "]"));
    const Json& parameters = ArrayOf(root, "parameters", path);
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        const std::string at = path + ".parameters[" + std::to_string(i) + "]";
        // The name, the interpolation and the keys all sit in the same object, so the curve is
        // read from the entry itself.
        clip->parameterCurves.push_back({StringOr(parameters[i], "name", "", at), Curve(parameters[i], at)});
        if (clip->parameterCurves.back().parameter.empty())
            FailJson(at + ".name", "a parameter curve names its parameter");
    }
    const Json& properties = ArrayOf(root, "properties", path);
    for (std::size_t i = 0; i < properties.size(); ++i)
    {
        const std::string at = path + ".properties[" + std::to_string(i) + "]";
        // The property is free text here, not one of the four names Track knows, and each key
        // carries a single value.
        clip->propertyTracks.push_back({StringOr(properties[i], "node", "", at),
                                        StringOr(properties[i], "property", "", at),
                                        Curve(properties[i], at)});
    }
    const Json& events = ArrayOf(root, "events", path);
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        const std::string at = path + ".events[" + std::to_string(i) + "]";
        AnimationEvent event;
        // The time has no default, so an event without one fails.
        event.time = Number(Member(events[i], "time", at), at + ".time");
        event.function = StringOr(events[i], "function", "", at);
        if (event.function.empty())
            FailJson(at + ".function", "an event names the function it calls");
        // Recorded separately because an authored empty argument and a missing one both leave the
        // string empty.
        event.hasArgument = events[i].contains("argument");
        event.argument = StringOr(events[i], "argument", "", at);
        clip->events.push_back(std::move(event));
    }
    // Finish reports by returning text; turning it into a failure here gives callers one way to
    // learn of any problem.
    if (std::string problem = clip->Finish(); !problem.empty())
        FailJson(path, problem);
    return clip;
}

// Looks a name up among the parameters read so far. That works before Finish because Controller
// fills each hash as it adds the parameter.
int ParameterIndex(const AnimatorController& controller, const Json& json, const std::string& path)
{
    if (!json.is_string())
        FailJson(path, "expected a parameter name");
    const int index = controller.FindParameter(json.get<std::string>());
    if (index < 0)
        FailJson(path, "no parameter \"" + json.get<std::string>() + "\" is declared");
    return index;
}

AnimationClipPtr StateClip(const Json& json, const std::string& path, const AnimationClipResolver& resolve,
                           std::string& clipPath)
{
    // An inline clip has no resource path, so clipPath stays empty and the resolver is not asked.
    if (json.is_object())
        return Clip(json, "", path);
    if (!json.is_string())
        FailJson(path, "expected a clip's resource path or an inline clip");
    clipPath = json.get<std::string>();
    std::string error;
    // An unset resolver counts as a clip that could not be loaded. Controllers whose states hold
    // only inline clips can therefore be parsed without one.
    AnimationClipPtr clip = resolve ? resolve(clipPath, error) : nullptr;
    if (!clip)
        FailJson(path, "clip \"" + clipPath + "\" could not be loaded" + (error.empty() ? "" : ": " + error));
    return clip;
}

// Needs the whole state list in place, which is why Controller reads transitions after states. A
// transition may then name a state listed anywhere in the file.
int StateIndex(const AnimatorController& controller, const Json& json, const std::string& path)
{
    if (!json.is_string())
        FailJson(path, "expected a state name");
    const int index = controller.FindState(json.get<std::string>());
    if (index < 0)
        FailJson(path, "no state \"" + json.get<std::string>() + "\"");
    return index;
}

// Reads in the order of dependence: parameters, then states that refer to them, then the default
// state and the transitions that refer to both. Names become indices on the way, so a misspelt one
// fails here with its exact path.
std::shared_ptr<AnimatorController> Controller(const Json& root, std::string_view name,
                                               const AnimationClipResolver& resolve, const std::string& path)
{
    if (!root.is_object())
        FailJson(path, "a controller is a JSON object");
    auto controller = std::make_shared<AnimatorController>();
    controller->name = StringOr(root, "name", std::string(name), path);

    const Json& parameters = ArrayOf(root, "parameters", path);
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        const std::string at = path + ".parameters[" + std::to_string(i) + "]";
        AnimatorParameterDesc parameter;
        parameter.name = StringOr(parameters[i], "name", "", at);
        if (parameter.name.empty())
            FailJson(at + ".name", "a parameter needs a name");
        const std::string type = StringOr(parameters[i], "type", "", at);
        if (type == "float")
        {
            // Only the default that suits the type is read. A trigger has no authored default, and
            // a "default" beside it is ignored.
            parameter.type = EAnimatorParameterType::Float;
            parameter.defaultFloat = NumberOr(parameters[i], "default", 0.0f, at);
        }
        else if (type == "int")
        {
            parameter.type = EAnimatorParameterType::Int;
            parameter.defaultInt = WholeNumberOr(parameters[i], "default", 0, at);
        }
        else if (type == "bool")
        {
            parameter.type = EAnimatorParameterType::Bool;
            parameter.defaultBool = BoolOr(parameters[i], "default", false, at);
        }
        else if (type == "trigger")
            parameter.type = EAnimatorParameterType::Trigger;
        else
            FailJson(at + ".type",
                     "expected \"float\", \"int\", \"bool\" or \"trigger\", not \"" + type + "\"");
        // Must come before the lookup below and before any ParameterIndex call, both of which
        // compare hashes. Finish later fills in the same value.
        parameter.hash = AnimatorHash(parameter.name);
        // Checked before the parameter is added, or it would find itself.
        if (controller->FindParameter(parameter.hash) >= 0)
            FailJson(at + ".name", "parameter \"" + parameter.name + "\" is declared twice");
        controller->parameters.push_back(std::move(parameter));
    }

    const Json& states = ArrayOf(root, "states", path);
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        const std::string at = path + ".states[" + std::to_string(i) + "]";
        const Json& json = states[i];
        AnimatorStateDesc state;
        state.name = StringOr(json, "name", "", at);
        // The any-state name is reserved, because a transition's "from" uses it to mean every
        // source; a real state of that name could not be addressed.
        if (state.name.empty() || state.name == cAnyStateName)
            FailJson(at + ".name", "a state needs a name (other than \"Any State\")");
        if (controller->FindState(state.name) >= 0)
            FailJson(at + ".name", "state \"" + state.name + "\" is declared twice");
        state.tag = StringOr(json, "tag", "", at);
        state.speed = NumberOr(json, "speed", 1.0f, at);
        // Without the key the index stays -1, meaning no parameter scales the speed. Whether the
        // type is numeric is left to Finish.
        if (auto it = json.find("speedParameter"); it != json.end())
            state.speedParameter = ParameterIndex(*controller, *it, at + ".speedParameter");
        // "clip" is looked for first, so a state that gives both plays the clip and its "blend" is
        // not read.
        if (auto clip = json.find("clip"); clip != json.end())
        {
            AnimatorMotion motion;
            motion.clip = StateClip(*clip, at + ".clip", resolve, motion.clipPath);
            state.motions.push_back(std::move(motion));
        }
        else if (auto blend = json.find("blend"); blend != json.end())
        {
            state.blendParameter = ParameterIndex(*controller, Member(*blend, "parameter", at + ".blend"),
                                                  at + ".blend.parameter");
            // A missing or empty list gets through here and leaves the state without motions,
            // which Finish then refuses.
            const Json& motions = ArrayOf(*blend, "motions", at + ".blend");
            for (std::size_t m = 0; m < motions.size(); ++m)
            {
                const std::string mat = at + ".blend.motions[" + std::to_string(m) + "]";
                AnimatorMotion motion;
                motion.clip =
                    StateClip(Member(motions[m], "clip", mat), mat + ".clip", resolve, motion.clipPath);
                // Required for each blended clip, while a plain clip keeps 0. The motions may be
                // listed in any order, as Finish sorts them.
                motion.threshold = Number(Member(motions[m], "threshold", mat), mat + ".threshold");
                state.motions.push_back(std::move(motion));
            }
        }
        else
            FailJson(at, "a state plays a \"clip\" or a \"blend\"");
        controller->states.push_back(std::move(state));
    }
    if (controller->states.empty())
        FailJson(path + ".states", "a controller needs at least one state");
    // Without the key, the first listed state is the default. `contains` has to be asked first,
    // since indexing a const JSON object with a missing key is undefined.
    controller->defaultState = root.contains("defaultState")
                                   ? StateIndex(*controller, root["defaultState"], path + ".defaultState")
                                   : 0;

    const Json& transitions = ArrayOf(root, "transitions", path);
    for (std::size_t i = 0; i < transitions.size(); ++i)
    {
        const std::string at = path + ".transitions[" + std::to_string(i) + "]";
        const Json& json = transitions[i];
        AnimatorTransition transition;
        const Json& from = Member(json, "from", at);
        // Any state is valid only as a source. As a target the name goes through StateIndex and
        // fails, because no state may carry it.
        transition.from = from.is_string() && from.get<std::string>() == cAnyStateName
                              ? AnimatorTransition::cAnyState
                              : StateIndex(*controller, from, at + ".from");
        transition.to = StateIndex(*controller, Member(json, "to", at), at + ".to");
        if (auto it = json.find("exitTime"); it != json.end())
        {
            // Giving the key at all is what turns the exit time on, even with a value of 0.
            transition.hasExitTime = true;
            transition.exitTime = Number(*it, at + ".exitTime");
        }
        // The fallback is the struct's own default, so that number is kept in one place. A
        // duration of 0 is allowed and means a cut.
        transition.duration = NumberOr(json, "duration", transition.duration, at);
        if (transition.duration < 0.0f)
            FailJson(at + ".duration", "a crossfade cannot last less than 0 s");
        transition.offset = NumberOr(json, "offset", 0.0f, at);
        transition.canTransitionToSelf = BoolOr(json, "canTransitionToSelf", false, at);
        transition.interruptible = BoolOr(json, "interruptible", false, at);
        const Json& conditions = ArrayOf(json, "conditions", at);
        for (std::size_t c = 0; c < conditions.size(); ++c)
        {
            const std::string cat = at + ".conditions[" + std::to_string(c) + "]";
            AnimatorCondition condition;
            condition.parameter =
                ParameterIndex(*controller, Member(conditions[c], "parameter", cat), cat + ".parameter");
            // The default suits bools and triggers. A condition on a float or int has to name its
            // mode, or Finish refuses the pairing.
            const std::string mode = StringOr(conditions[c], "mode", "if", cat);
            static const std::pair<const char*, EConditionMode> cModes[] = {
                {"if", EConditionMode::If},           {"ifNot", EConditionMode::IfNot},
                {"greater", EConditionMode::Greater}, {"less", EConditionMode::Less},
                {"equals", EConditionMode::Equals},   {"notEqual", EConditionMode::NotEqual}};
            bool known = false;
            // The names in the table are distinct, so at most one row matches and the loop can run
            // to its end.
            for (const auto& [modeName, value] : cModes)
                if (mode == modeName)
                {
                    condition.mode = value;
                    known = true;
                }
            if (!known)
                FailJson(cat + ".mode",
                         "expected if, ifNot, greater, less, equals or notEqual, not \"" + mode + "\"");
            condition.threshold = NumberOr(conditions[c], "threshold", 0.0f, cat);
            transition.conditions.push_back(condition);
        }
        controller->transitions.push_back(std::move(transition));
    }
    // Finish also moves any-state transitions to the front, so from here on a transition's index
    // may differ from its place in the JSON.
    if (std::string problem = controller->Finish(); !problem.empty())
        FailJson(path, problem);
    return controller;
}

// A syntax error has no place in the document tree, so it is reported at the root, "$".
Json ParseText(std::string_view text)
{
    Json root;
    if (std::string error; !ParseJsonText(text, root, error))
        FailJson("$", error);
    return root;
}

} // namespace

std::shared_ptr<AnimationClip> ParseAnimationClip(const nlohmann::json& root, std::string_view name,
                                                  std::string& error)
{
    // The boundary between exceptions and error text: everything derived from std::exception,
    // including errors of the JSON library, becomes a null result with its message in `error`.
    try
    {
        return Clip(root, name, "$");
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return nullptr;
    }
}

std::shared_ptr<AnimatorController> ParseAnimatorController(const nlohmann::json& root, std::string_view name,
                                                            const AnimationClipResolver& resolveClip,
                                                            std::string& error)
{
    try
    {
        // Clips that fail to resolve end up here too, so one bad clip means no controller at all.
        return Controller(root, name, resolveClip, "$");
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return nullptr;
    }
}

std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view json, std::string_view name,
                                                  std::string& error)
{
    try
    {
        // Parsing happens inside the try, so malformed text is reported like bad content. The
        // temporary document lives until Clip returns, which outlasts the references taken into
        // it.
        return Clip(ParseText(json), name, "$");
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return nullptr;
    }
}

std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view json, std::string_view name,
                                                            const AnimationClipResolver& resolveClip,
                                                            std::string& error)
{
    try
    {
        // As with clips, the parsed document is needed only during the call: the controller copies
        // its strings and numbers out of it.
        return Controller(ParseText(json), name, resolveClip, "$");
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return nullptr;
    }
}

namespace
{
std::shared_ptr<const JsonDocument> LoadDocument(Resources& resources, std::string_view path,
                                                 std::string& error)
{
    LoadErrors errors;
    std::shared_ptr<const JsonDocument> document = resources.Document(path, errors);
    // All load errors are joined into one line, as in "first; second", since the loader interface
    // has room for a single string. Text already in `error` is kept in front.
    if (!document)
        for (const LoadError& e : errors)
            error += (error.empty() ? "" : "; ") + e.Text();
    return document;
}
} // namespace

// Teaches a Resources object to load both asset types. Each loader fetches the document, parses it
// and returns null with `error` filled when either step fails.
void RegisterAnimationAssets(Resources& resources)
{
    resources.RegisterLoader(
        TypeId::Of<AnimationClip>(),
        [](Resources& r, std::string_view path, std::string& error) -> std::shared_ptr<void>
        {
            auto document = LoadDocument(r, path, error);
            if (!document)
                return nullptr;
            // The resource path doubles as the name of a clip that does not give its own.
            auto clip = ParseAnimationClip(document->root, path, error);
            // The parser knows only places inside the document, so the file is put in front here.
            if (!clip)
                error = document->file + ": " + error;
            return clip;
        });
    resources.RegisterLoader(
        TypeId::Of<AnimatorController>(),
        [](Resources& r, std::string_view path, std::string& error) -> std::shared_ptr<void>
        {
            auto document = LoadDocument(r, path, error);
            if (!document)
                return nullptr;
            Resources* owner = &r;
            // Clips named by a controller are loaded through the same Resources as the controller
            // itself. The resolver holds a plain pointer to it, which is enough because it is used
            // only during the parse below.
            const AnimationClipResolver resolve = [owner](std::string_view clipPath, std::string& clipError)
            {
                // Loaders hand assets out as shared_ptr<void>. The cast back is valid because the
                // same TypeId was asked for, under which the loader above returns an
                // AnimationClip.
                return std::static_pointer_cast<const AnimationClip>(
                    owner->LoadAsset(TypeId::Of<AnimationClip>(), clipPath, clipError));
            };
            auto controller = ParseAnimatorController(document->root, path, resolve, error);
            if (!controller)
                error = document->file + ": " + error;
            return controller;
        });
}

namespace
{
// `vaultline --validate` loads clips and controllers the way the game does.
void CheckAsset(TypeId type, Resources& resources, const std::string& resource, LoadErrors& errors)
{
    std::string error;
    // Only success matters here, so the loaded asset is not kept. Loading a controller also loads
    // the clips it names, so a broken clip shows up under the controller as well.
    if (!resources.LoadAsset(type, resource, error))
        errors.push_back({resource, "$", error});
}
// Every Resources can load clips and controllers.
const bool cAnimationJsonLoadersRegistered = Resources::AddLoaderSetup(&RegisterAnimationAssets);
// The bool exists only so that the lambda runs during static initialisation, which registers both
// kinds without a call from elsewhere.
const bool cAnimationJsonKindsRegistered = []
{
    // The kind passed here fixes which type CheckAsset asks for, so each string must stay paired
    // with its TypeId.
    AssetValidator::RegisterKind("animationClip",
                                 [](Resources& r, const std::string& path, LoadErrors& errors)
                                 { CheckAsset(TypeId::Of<AnimationClip>(), r, path, errors); });
    AssetValidator::RegisterKind("animatorController",
                                 [](Resources& r, const std::string& path, LoadErrors& errors)
                                 { CheckAsset(TypeId::Of<AnimatorController>(), r, path, errors); });
    return true;
}();
} // namespace

} // namespace Engine
