#pragma once

#include "engine/tween/detail/TweenCore.h"

#include <glm/glm.hpp>

#include <functional>

namespace Engine::Detail
{

// Euler angles (degrees) driven towards an end orientation, each axis the
// short way round: its change is wrapped into (-180, 180], so no axis turns
// more than half a revolution and 350 -> 10 goes through 0.
class EulerTween final : public TweenCore
{
public:
    using Getter = std::function<glm::vec3()>;
    using Setter = std::function<void(const glm::vec3&)>;

    EulerTween(Getter getter, Setter setter, const glm::vec3& endDegrees);

protected:
    void OnStartup() override;
    void Seek(float from, float to, std::uint8_t flags) override;

private:
    Getter mGetter;
    Setter mSetter;
    glm::vec3 mEnd;
    glm::vec3 mFrom{0.0f};
    glm::vec3 mChange{0.0f};
};

} // namespace Engine::Detail
