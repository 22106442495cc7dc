/*
 * Turns line, particle and sprite draws into world-space triangles and appends them to a stream
 * the caller owns. New indices are offset by the vertices already in the stream, so many draws can
 * share it, provided vertices and indices are cleared together. Particles and sprites become quads
 * through AddQuad, while a line becomes a strip with two vertices per point. Lines, particles and
 * camera-facing sprites take their shape from the given camera, so they fit that view only.
 */
#include "engine/render/DynamicGeometry.h"

#include "engine/render/particles/ParticleEmitter.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Engine::DynamicGeometry
{
namespace
{

// Corners given in clockwise order as seen from the camera: bottom-left,
// top-left, top-right, bottom-right.
void AddQuad(GeometryStream& out, const glm::vec3 (&corners)[4], const glm::vec3& normal, std::uint32_t color)
{
    static constexpr glm::vec2 cUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Must be read before the vertices are pushed. With 8 vertices already present the triangles
    // are 8 9 10 and 8 10 11, sharing the diagonal from the first corner to the third.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (int i = 0; i < 4; ++i)
        out.vertices.push_back({corners[i], normal, cUv[i], color});
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A near-zero vector has no usable direction, and dividing by its length would give huge or NaN
// values. The fallback is returned as it is, so callers pass a unit vector.
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback)
{
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

} // namespace

bool AppendLine(const LineDraw& line, const CameraView& camera, GeometryStream& out)
{
    const std::vector<glm::vec3>& p = line.points;
    if (p.size() < 2)
        return false;
    // Running length up to each point, so width, colour and u follow distance and not point index:
    // points at 0, 1 and 4 along the line get t of 0, 0.25 and 1.
    std::vector<float> distance(p.size(), 0.0f);
    for (std::size_t i = 1; i < p.size(); ++i)
        distance[i] = distance[i - 1] + glm::length(p[i] - p[i - 1]);
    const float total = distance.back();
    // The total is the divisor for t below. Both early returns come before the stream is touched,
    // so false means nothing was appended.
    if (total <= 1e-6f)
        return false;

    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (std::size_t i = 0; i < p.size(); ++i)
    {
        // An end point stands in for its missing neighbour, which gives a one-sided tangent there.
        // If both neighbours coincide the difference is zero and the camera's up is used.
        const glm::vec3 before = p[i > 0 ? i - 1 : i];
        const glm::vec3 after = p[i + 1 < p.size() ? i + 1 : i];
        const glm::vec3 tangent = SafeNormalize(after - before, camera.Up());
        const glm::vec3 toPoint = SafeNormalize(p[i] - camera.position, camera.Forward());
        // Across the line and across the view: the strip shows its full width.
        const glm::vec3 side = SafeNormalize(glm::cross(toPoint, tangent), camera.Right());
        const float t = distance[i] / total;
        // Half, because the strip extends to both sides of the point: widths 0.2 to 0.4 at t 0.25
        // give 0.25 across, so 0.125 each way.
        const float halfWidth = 0.5f * (line.startWidth + (line.endWidth - line.startWidth) * t);
        const std::uint32_t color = Color::Lerp(line.startColor, line.endColor, t).ToRgba8();
        const glm::vec3 normal = -toPoint;
        out.vertices.push_back({p[i] - side * halfWidth, normal, {t, 0.0f}, color});
        out.vertices.push_back({p[i] + side * halfWidth, normal, {t, 1.0f}, color});
    }
    for (std::uint32_t i = 0; i + 1 < p.size(); ++i)
    {
        // Point i owns vertices base + 2i and base + 2i + 1. With base 0, segment 1 has a = 2 and
        // gives triangles 2 3 5 and 2 5 4.
        const std::uint32_t a = base + i * 2;
        out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    return true;
}

void AppendParticles(const ParticleDraw& draw, const CameraView& camera, bool sortBackToFront,
                     GeometryStream& out)
{
    if (draw.emitter == nullptr)
        return;
    const ParticleEmitter& emitter = *draw.emitter;
    const std::vector<Particle>& particles = emitter.Particles();
    if (particles.empty())
        return;
    const ParticleSettings& settings = emitter.Settings();
    const bool local = settings.simulationSpace == EParticleSpace::Local;
    // The 3x3 part leaves out the translation, which must not affect velocities.
    const glm::mat3 toWorldDirection(draw.localToWorld);

    std::vector<glm::vec3> centers(particles.size());
    for (std::size_t i = 0; i < particles.size(); ++i)
        centers[i] = local ? glm::vec3(draw.localToWorld * glm::vec4(particles[i].position, 1.0f))
                           : particles[i].position;
    // Indices are sorted instead of particles, since the emitter's list is read-only here and
    // centers must stay matched to it.
    std::vector<std::uint32_t> order(particles.size());
    std::iota(order.begin(), order.end(), 0u);
    const glm::vec3 forward = camera.Forward();
    if (sortBackToFront)
    {
        // Depth is measured along the view direction, not as straight distance. The largest comes
        // first, so far particles are drawn before near ones.
        std::vector<float> depth(particles.size());
        for (std::size_t i = 0; i < particles.size(); ++i)
            depth[i] = glm::dot(centers[i] - camera.position, forward);
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return depth[a] > depth[b]; });
    }

    const glm::vec3 right = camera.Right();
    const glm::vec3 up = camera.Up();
    out.vertices.reserve(out.vertices.size() + particles.size() * 4);
    out.indices.reserve(out.indices.size() + particles.size() * 6);
    for (std::uint32_t index : order)
    {
        const Particle& particle = particles[index];
        const glm::vec3& c = centers[index];
        const float size = emitter.SizeOf(particle, draw.localToWorld);
        const std::uint32_t color = emitter.ColorOf(particle).ToRgba8();
        if (settings.renderMode == EParticleRenderMode::StretchedBillboard)
        {
            const glm::vec3 velocity = local ? toWorldDirection * particle.velocity : particle.velocity;
            const float speed = glm::length(velocity);
            // A particle almost at rest has no direction of travel, so it stretches along the
            // camera's up.
            const glm::vec3 axis = speed > 1e-5f ? velocity / speed : up;
            // Perpendicular to both the view ray and the axis, so the quad turns about its axis
            // towards the camera. For motion straight along the view ray the cross product
            // vanishes and the camera's right is used.
            const glm::vec3 side =
                SafeNormalize(glm::cross(c - camera.position, axis), right) * (size * 0.5f);
            // Size 0.2, lengthScale 2, speed 5 and velocityScale 0.1 give a length of 0.4 + 0.5 =
            // 0.9, so 0.45 each way from the centre.
            const glm::vec3 along =
                axis * (0.5f * (size * settings.lengthScale + speed * settings.velocityScale));
            const glm::vec3 corners[4] = {c - along - side, c + along - side, c + along + side,
                                          c - along + side};
            AddQuad(out, corners, -forward, color);
        }
        else
        {
            const float angle = glm::radians(particle.rotation);
            const float cs = std::cos(angle);
            const float sn = std::sin(angle);
            // Turns the camera's axes within the view plane: at 90 degrees r points along up and u
            // along minus right.
            const glm::vec3 r = (right * cs + up * sn) * (size * 0.5f);
            const glm::vec3 u = (up * cs - right * sn) * (size * 0.5f);
            const glm::vec3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
            AddQuad(out, corners, -forward, color);
        }
    }
}

void AppendSprite(const SpriteDraw& sprite, const CameraView& camera, GeometryStream& out)
{
    glm::vec3 right;
    glm::vec3 up;
    glm::vec3 normal;
    if (sprite.faceCamera)
    {
        right = camera.Right();
        up = camera.Up();
        normal = -camera.Forward();
    }
    else
    {
        // Without faceCamera the sprite lies in its own xy plane and its normal is its local -z.
        right = sprite.rotation * glm::vec3(1, 0, 0);
        up = sprite.rotation * glm::vec3(0, 1, 0);
        normal = sprite.rotation * glm::vec3(0, 0, -1);
    }
    const glm::vec3 r = right * (sprite.size.x * 0.5f);
    const glm::vec3 u = up * (sprite.size.y * 0.5f);
    const glm::vec3& c = sprite.position;
    const glm::vec3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
    AddQuad(out, corners, normal, sprite.color.ToRgba8());
}

} // namespace Engine::DynamicGeometry
