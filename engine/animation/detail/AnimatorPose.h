#pragma once

#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/detail/AnimatorStateMachine.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{

class GameObject;

// What an animator writes: one channel per node, parameter and component
// property that any clip of its controller animates, with the value each
// had when the animator bound (its default). Nodes no clip names are never
// touched, so code may drive them freely. Every frame each channel gets the
// weighted blend of the sampled clips; a clip that does not animate a
// channel contributes the channel's default (so a state always shows its
// whole pose, whatever the previous state animated).
class AnimatorPose
{
public:
    // Resolves the controller's tracks below `root` and captures defaults.
    // Names that resolve to nothing are logged once and skipped.
    void Bind(GameObject& root, const AnimatorController& controller,
              const std::vector<float>& parameterDefaults);
    void Unbind();
    bool IsBound() const { return mBound; }

    // Samples, blends and writes; parameter curves go into `values`.
    void Apply(const AnimatorController& controller, const std::vector<AnimatorStateMachine::Sample>& samples,
               float snapshotWeight, bool takeSnapshot, std::vector<float>& values);
    // Puts every channel back to its default.
    void WriteDefaults(std::vector<float>& values);

    std::size_t NodeChannelCount() const { return mNodes.size(); }

private:
    enum : std::uint8_t
    {
        cPosition = 1,
        cRotation = 2,
        cScale = 4,
        cActive = 8,
    };
    struct NodeChannel
    {
        Ref<GameObject> node;
        std::uint8_t mask = 0;
        glm::vec3 defaultPosition{0.0f};
        glm::quat defaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 defaultScale{1.0f};
        bool defaultActive = true;
        glm::vec3 snapshotPosition{0.0f};
        glm::quat snapshotRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 snapshotScale{1.0f};
        bool snapshotActive = true;
        // Accumulators of one frame.
        glm::vec3 position{0.0f};
        glm::vec4 rotation{0.0f};
        glm::vec3 scale{0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        float scaleWeight = 0.0f;
        bool active = true;
        float activeWeight = -1.0f; // of the heaviest clip that set `active`
        float activeSum = 0.0f;
    };
    struct FloatChannel
    {
        int parameter = -1; // or a property
        AnimatedProperty property;
        std::string propertyName;
        float defaultValue = 0.0f;
        float snapshot = 0.0f;
        float last = 0.0f;
        float value = 0.0f;
        float weight = 0.0f;
    };
    // Per clip of the controller: the channel of each of its tracks (-1 when
    // the track found nothing to animate).
    struct ClipMap
    {
        std::vector<int> nodeTracks;
        std::vector<int> parameterCurves;
        std::vector<int> propertyTracks;
    };

    int NodeChannelFor(GameObject& node, std::uint8_t bit);
    void Write(NodeChannel& channel);

    std::vector<NodeChannel> mNodes;
    std::vector<FloatChannel> mFloats;
    std::vector<ClipMap> mClips;
    bool mBound = false;
};

} // namespace Engine
