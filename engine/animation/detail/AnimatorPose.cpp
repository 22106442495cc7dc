/*
 * Turns the tracks of a controller's clips into writes on scene nodes, component properties and
 * float parameters. Bind looks names up once and stores a channel index per track, so that Apply
 * only follows indices. Apply clears the accumulators, adds the samples by weight, fills the
 * remainder from the defaults, mixes in the snapshot and writes the result. It needs the
 * controller that was bound, because a sample's clip number indexes both the controller's clips
 * and the stored maps. Unbind drops the defaults without writing them, so WriteDefaults has to run
 * first if the scene should return to them.
 */
#include "engine/animation/detail/AnimatorPose.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <string_view>

namespace Engine
{

namespace
{

// An empty path is the root itself, a bare name is searched for through the whole hierarchy, and a
// path with a slash is followed step by step from the root. Returns null when nothing matches.
GameObject* FindNode(GameObject& root, std::string_view path)
{
    if (path.empty())
        return &root;
    if (path.find('/') == std::string_view::npos)
    {
        GameObject* found = nullptr;
        root.Walk(
            [&](GameObject& object)
            {
                // The test of `found` keeps the first match when several objects share the name.
                // The root is left out, since only the empty path addresses it.
                if (!found && &object != &root && object.Name() == path)
                    found = &object;
                return !found;
            });
        return found;
    }
    Transform* node = &root.GetTransform();
    // "Hips/Spine" looks up "Hips" and leaves "Spine"; the next pass finds no slash, takes the
    // rest and empties the path, which ends the loop. A missing step makes `node` null and ends it
    // too.
    while (node && !path.empty())
    {
        const std::size_t slash = path.find('/');
        const std::string part(path.substr(0, slash));
        node = node->Find(part.c_str());
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node ? &node->Owner() : nullptr;
}

// The order is x, y, z, w. Write reads the components back by these names, so both have to agree.
glm::vec4 ToVec4(const glm::quat& q)
{
    return {q.x, q.y, q.z, q.w};
}

// Adds `q` weighted into `sum`, on the same hemisphere as what is there.
void AddRotation(glm::vec4& sum, const glm::quat& q, float weight)
{
    glm::vec4 v = ToVec4(q);
    // q and -q are the same rotation, but summing them would cancel out. The first rotation meets
    // a zero sum, whose dot product is 0, and goes in unflipped.
    if (glm::dot(sum, v) < 0.0f)
        v = -v;
    sum += v * weight;
}

} // namespace

// Finds or creates the one channel of a node and marks `bit` as animated. It returns an index, not
// a pointer, because later insertions may reallocate mNodes.
int AnimatorPose::NodeChannelFor(GameObject& node, std::uint8_t bit)
{
    for (std::size_t i = 0; i < mNodes.size(); ++i)
        if (mNodes[i].node.Get() == &node)
        {
            mNodes[i].mask |= bit;
            return static_cast<int>(i);
        }
    NodeChannel channel;
    channel.node = Ref<GameObject>(node);
    channel.mask = bit;
    // All defaults are captured, whichever bit is asked for now: another track may add its bit to
    // this channel later, and that path does not read the node again.
    const Transform& t = node.GetTransform();
    channel.defaultPosition = t.LocalPosition();
    channel.defaultRotation = t.LocalRotation();
    channel.defaultScale = t.LocalScale();
    channel.defaultActive = node.ActiveSelf();
    mNodes.push_back(channel);
    return static_cast<int>(mNodes.size()) - 1;
}

// Defaults come from the scene as it is at this moment, so binding in the middle of an animation
// makes that pose the default. `parameterDefaults` is indexed like the controller's parameters and
// has to cover each one that a curve writes.
void AnimatorPose::Bind(GameObject& root, const AnimatorController& controller,
                        const std::vector<float>& parameterDefaults)
{
    Unbind();
    mClips.resize(controller.clips.size());
    for (std::size_t c = 0; c < controller.clips.size(); ++c)
    {
        const AnimationClip& clip = *controller.clips[c];
        ClipMap& map = mClips[c];
        for (const NodeTrack& track : clip.nodeTracks)
        {
            GameObject* node = FindNode(root, track.node);
            if (!node)
            {
                Log::WarningFrom("Animator", "clip \"{}\" animates \"{}\", which {} does not have", clip.name,
                                 track.node, root.Description());
                // A failed track still takes its slot. Apply uses the same index for the clip's
                // tracks and this map, so leaving the slot out would shift the tracks after it
                // onto wrong channels.
                map.nodeTracks.push_back(-1);
                continue;
            }
            const std::uint8_t bit = track.property == ENodeProperty::Position   ? cPosition
                                     : track.property == ENodeProperty::Rotation ? cRotation
                                     : track.property == ENodeProperty::Scale    ? cScale
                                                                                 : cActive;
            map.nodeTracks.push_back(NodeChannelFor(*node, bit));
        }
        for (const ParameterCurve& curve : clip.parameterCurves)
        {
            const int parameter = controller.FindParameter(curve.parameter);
            if (parameter < 0 || controller.parameters[parameter].type != EAnimatorParameterType::Float)
            {
                Log::WarningFrom("Animator",
                                 "clip \"{}\" writes \"{}\", which is no float parameter of \"{}\"",
                                 clip.name, curve.parameter, controller.name);
                map.parameterCurves.push_back(-1);
                continue;
            }
            // Clips that write the same parameter share one channel; otherwise their values would
            // overwrite each other instead of blending.
            int index = -1;
            for (std::size_t i = 0; i < mFloats.size(); ++i)
                if (mFloats[i].parameter == parameter)
                    index = static_cast<int>(i);
            if (index < 0)
            {
                FloatChannel channel;
                channel.parameter = parameter;
                channel.defaultValue = parameterDefaults[parameter];
                // Gives a snapshot taken before the first blend a meaningful value.
                channel.last = channel.defaultValue;
                mFloats.push_back(std::move(channel));
                index = static_cast<int>(mFloats.size()) - 1;
            }
            map.parameterCurves.push_back(index);
        }
        for (const PropertyTrack& track : clip.propertyTracks)
        {
            GameObject* node = FindNode(root, track.node);
            AnimatedProperty property;
            // The null test has to come first, since the binding call dereferences the node.
            if (!node || !AnimatedProperties::Global().Bind(track.property, *node, property))
            {
                Log::WarningFrom("Animator", "clip \"{}\" animates \"{}\" of \"{}\", which {} does not have",
                                 clip.name, track.property, track.node, root.Description());
                map.propertyTracks.push_back(-1);
                continue;
            }
            int index = -1;
            // A negative parameter marks a property channel. Target and name both have to match,
            // as one component can have several animated properties.
            for (std::size_t i = 0; i < mFloats.size(); ++i)
                if (mFloats[i].parameter < 0 && mFloats[i].property.target == property.target &&
                    mFloats[i].propertyName == track.property)
                    index = static_cast<int>(i);
            if (index < 0)
            {
                FloatChannel channel;
                // The current value has to be read before `property` is moved into the channel two
                // lines below.
                channel.defaultValue = property.get(*property.target.Get());
                channel.last = channel.defaultValue;
                channel.property = std::move(property);
                channel.propertyName = track.property;
                mFloats.push_back(std::move(channel));
                index = static_cast<int>(mFloats.size()) - 1;
            }
            map.propertyTracks.push_back(index);
        }
    }
    mBound = true;
}

void AnimatorPose::Unbind()
{
    mNodes.clear();
    mFloats.clear();
    mClips.clear();
    mBound = false;
}

// Writes only the properties in the channel's mask, so a node animated in rotation alone keeps the
// position and scale that other code gives it. A node that no longer exists is skipped.
void AnimatorPose::Write(NodeChannel& channel)
{
    GameObject* node = channel.node.Get();
    if (!node)
        return;
    Transform& t = node->GetTransform();
    const bool position = channel.mask & cPosition;
    const bool rotation = channel.mask & cRotation;
    // The glm constructor takes w first, unlike the stored vector. Normalizing also removes the
    // total weight from the rotation sum, which Apply therefore never divides.
    const glm::quat q = glm::normalize(
        glm::quat(channel.rotation.w, channel.rotation.x, channel.rotation.y, channel.rotation.z));
    if (position && rotation)
        t.SetLocalPositionAndRotation(channel.position, q);
    else if (position)
        t.SetLocalPosition(channel.position);
    else if (rotation)
        t.SetLocalRotation(q);
    if (channel.mask & cScale)
        t.SetLocalScale(channel.scale);
    // Calls SetActive only on a real change, not on every frame.
    if ((channel.mask & cActive) && node->ActiveSelf() != channel.active)
        node->SetActive(channel.active);
}

void AnimatorPose::Apply(const AnimatorController& controller,
                         const std::vector<AnimatorStateMachine::Sample>& samples, float snapshotWeight,
                         bool takeSnapshot, std::vector<float>& values)
{
    // Has to happen before anything is written, while the nodes still show the previous pose. The
    // snapshot stays in the channels, so later calls can blend against it with `takeSnapshot`
    // false.
    if (takeSnapshot)
    {
        for (NodeChannel& channel : mNodes)
            if (GameObject* node = channel.node.Get())
            {
                const Transform& t = node->GetTransform();
                channel.snapshotPosition = t.LocalPosition();
                channel.snapshotRotation = t.LocalRotation();
                channel.snapshotScale = t.LocalScale();
                channel.snapshotActive = node->ActiveSelf();
            }
        // Floats are taken from the last value written here, not read back from the parameter or
        // component.
        for (FloatChannel& channel : mFloats)
            channel.snapshot = channel.last;
    }

    for (NodeChannel& channel : mNodes)
    {
        channel.position = glm::vec3(0.0f);
        channel.rotation = glm::vec4(0.0f);
        channel.scale = glm::vec3(0.0f);
        channel.positionWeight = channel.rotationWeight = channel.scaleWeight = 0.0f;
        // Starts below zero so that even a sample of weight 0 can set the flag.
        channel.activeWeight = -1.0f;
        channel.activeSum = 0.0f;
    }
    for (FloatChannel& channel : mFloats)
        channel.value = channel.weight = 0.0f;

    float total = 0.0f;
    for (const AnimatorStateMachine::Sample& sample : samples)
    {
        const AnimationClip& clip = *controller.clips[sample.clip];
        const ClipMap& map = mClips[sample.clip];
        const float w = sample.weight;
        total += w;
        for (std::size_t i = 0; i < clip.nodeTracks.size(); ++i)
        {
            const int index = map.nodeTracks[i];
            if (index < 0)
                continue;
            NodeChannel& channel = mNodes[index];
            const NodeTrack& track = clip.nodeTracks[i];
            switch (track.property)
            {
            case ENodeProperty::Position:
                channel.position += track.SampleVector(sample.time) * w;
                channel.positionWeight += w;
                break;
            case ENodeProperty::Rotation:
                AddRotation(channel.rotation, track.SampleRotation(sample.time), w);
                channel.rotationWeight += w;
                break;
            case ENodeProperty::Scale:
                channel.scale += track.SampleVector(sample.time) * w;
                channel.scaleWeight += w;
                break;
            case ENodeProperty::Active:
                // The strict comparison lets the earlier sample win when weights are equal.
                if (w > channel.activeWeight)
                {
                    channel.active = track.SampleFlag(sample.time);
                    channel.activeWeight = w;
                }
                channel.activeSum += w;
                break;
            }
        }
        for (std::size_t i = 0; i < clip.parameterCurves.size(); ++i)
            if (const int index = map.parameterCurves[i]; index >= 0)
            {
                mFloats[index].value += clip.parameterCurves[i].curve.Evaluate(sample.time) * w;
                mFloats[index].weight += w;
            }
        for (std::size_t i = 0; i < clip.propertyTracks.size(); ++i)
            if (const int index = map.propertyTracks[i]; index >= 0)
            {
                mFloats[index].value += clip.propertyTracks[i].curve.Evaluate(sample.time) * w;
                mFloats[index].weight += w;
            }
    }

    const float s = snapshotWeight;
    const float sum = total + s;
    // With no weight at all there is nothing to divide by; the scene, `values` and the last float
    // values stay as they are.
    if (sum <= 0.0f)
        return;
    // The weights need not add up to 1. Samples totalling 1 with a snapshot weight of 1 give a sum
    // of 2, so each side counts half.
    const float inverse = 1.0f / sum;
    for (NodeChannel& channel : mNodes)
    {
        // What the sampled clips left out is the default pose.
        channel.position +=
            channel.defaultPosition * (total - channel.positionWeight) + channel.snapshotPosition * s;
        // For example, one clip of weight 0.25 puts an axis at 8, another of 0.75 has no position
        // track, and the default is 4: 2 + 3 gives 5 without a snapshot.
        channel.position *= inverse;
        channel.scale += channel.defaultScale * (total - channel.scaleWeight) + channel.snapshotScale * s;
        channel.scale *= inverse;
        AddRotation(channel.rotation, channel.defaultRotation, total - channel.rotationWeight);
        AddRotation(channel.rotation, channel.snapshotRotation, s);
        // A flag does not blend: the heaviest source wins.
        if (total - channel.activeSum > channel.activeWeight)
        {
            channel.active = channel.defaultActive;
            channel.activeWeight = total - channel.activeSum;
        }
        if (s > channel.activeWeight)
            channel.active = channel.snapshotActive;
        Write(channel);
    }
    for (FloatChannel& channel : mFloats)
    {
        channel.value += channel.defaultValue * (total - channel.weight) + channel.snapshot * s;
        channel.value *= inverse;
        // Kept for the next snapshot.
        channel.last = channel.value;
        if (channel.parameter >= 0)
            values[channel.parameter] = channel.value;
        else if (Component* target = channel.property.target.Get())
            channel.property.set(*target, channel.value);
    }
}

// Loads the defaults into the accumulators so that Write can apply them under the same mask rules.
// The channels stay bound, and Apply can continue afterwards.
void AnimatorPose::WriteDefaults(std::vector<float>& values)
{
    for (NodeChannel& channel : mNodes)
    {
        channel.position = channel.defaultPosition;
        channel.rotation = ToVec4(channel.defaultRotation);
        channel.scale = channel.defaultScale;
        channel.active = channel.defaultActive;
        Write(channel);
    }
    for (FloatChannel& channel : mFloats)
    {
        // Without this, a snapshot taken next would start from the value blended before the reset.
        channel.last = channel.defaultValue;
        if (channel.parameter >= 0)
            values[channel.parameter] = channel.defaultValue;
        else if (Component* target = channel.property.target.Get())
            channel.property.set(*target, channel.defaultValue);
    }
}

} // namespace Engine
