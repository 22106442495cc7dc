#include "game/Opponents/ExtraAnnouncer.h"

#include <cmath>

namespace DefaultNamespace
{

Engine::Event<const ExtraReport&> ExtraAnnouncer::ExtraAnnounced;
ExtraType ExtraAnnouncer::lastKind = ExtraType::normal;
double ExtraAnnouncer::lastTime = -1.0;
int ExtraAnnouncer::streak = 0;

ExtraReport ExtraAnnouncer::Announce(ExtraType kind, const glm::vec3& worldPosition, int gems, double now)
{
    const bool continues =
        streak > 0 && kind == lastKind && now >= lastTime && now - lastTime <= cStreakSeconds;
    streak = continues ? streak + 1 : 1;
    lastKind = kind;
    lastTime = now;
    ExtraReport report;
    report.kind = kind;
    // A body flung out of the world has no place to float a report from:
    // the screen gets the origin rather than a point that is no number.
    const bool finite =
        std::isfinite(worldPosition.x) && std::isfinite(worldPosition.y) && std::isfinite(worldPosition.z);
    report.worldPosition = finite ? worldPosition : glm::vec3(0.0f);
    report.gems = gems;
    report.count = streak;
    ExtraAnnounced.Invoke(report);
    return report;
}

void ExtraAnnouncer::Reset()
{
    lastKind = ExtraType::normal;
    lastTime = -1.0;
    streak = 0;
}

} // namespace DefaultNamespace
