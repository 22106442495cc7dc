/*
 * Builds a cable or rail mesh by sweeping a cross-section along the path on the same object.
 * Refresh does all the work: it places rings of profile points along the curve, joins neighbouring
 * rings with triangles, copies the result into a render mesh and hands that to the object's
 * MeshFilter. It runs once on Awake and again whenever the path reports a change. Without a usable
 * curve it still runs through, leaving an empty mesh.
 */
#include "engine/spline/SplineMesh.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/spline/SplinePath.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine
{

VL_REGISTER_COMPONENT(SplineMesh);

namespace
{

// A profile point: offset in the ring's (side, up) plane and its normal.
struct ProfilePoint
{
    glm::vec2 offset;
    glm::vec2 normal;
    float u;
};

std::vector<ProfilePoint> Profile(const SplineMesh& mesh)
{
    std::vector<ProfilePoint> profile;
    if (mesh.shape == ESplineMeshShape::Cable)
    {
        // Fewer than three sides would enclose no area. With 8 sides there are 9 points, the first
        // and last in the same place but with u = 0 and u = 1.
        const int sides = std::max(3, static_cast<int>(mesh.sides));
        // One extra point closes the seam with its own texture coordinate.
        for (int i = 0; i <= sides; ++i)
        {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
            const glm::vec2 n(std::cos(a), std::sin(a));
            profile.push_back({n * mesh.radius, n, static_cast<float>(i) / static_cast<float>(sides)});
        }
        return profile;
    }
    // Four faces with hard edges: two points per corner, one per face.
    const float w = mesh.width * 0.5f;
    const float h = mesh.height * 0.5f;
    const glm::vec2 corners[4] = {{w, -h}, {w, h}, {-w, h}, {-w, -h}};
    const glm::vec2 normals[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int face = 0; face < 4; ++face)
    {
        // Corners run round the outline, so each face spans from its own corner to the next. Each
        // face takes a quarter of the u range, whatever the width and height are.
        profile.push_back({corners[face], normals[face], static_cast<float>(face) / 4.0f});
        profile.push_back({corners[(face + 1) % 4], normals[face], static_cast<float>(face + 1) / 4.0f});
    }
    return profile;
}

} // namespace

void SplineMesh::Awake()
{
    if (SplinePath* path = Owner().GetComponent<SplinePath>())
        mPathChanged = path->Changed.Subscribe([this] { Refresh(); });
    else
        Log::WarningFrom("SplineMesh", "{} has no SplinePath to follow", Owner().Description());
    Refresh();
}

void SplineMesh::OnDestroy()
{
    // The subscribed callback captures this, so it must not outlive the component.
    mPathChanged.Disconnect();
}

void SplineMesh::Refresh()
{
    mMesh->Clear();
    const SplinePath* path = Owner().GetComponent<SplinePath>();
    if (path && path->Curve().Length() > 0.0f)
    {
        const Spline& curve = path->Curve();
        // Rounding up makes segmentLength an upper bound on the spacing: length 10 with
        // segmentLength 4 gives 3 spans and 4 rings, about 3.33 apart. The lower bound of 1e-3
        // keeps a zero or negative setting from breaking the division.
        const int rings =
            std::max(2, static_cast<int>(std::ceil(curve.Length() / std::max(segmentLength, 1e-3f))) + 1);
        const std::vector<ProfilePoint> profile = Profile(*this);
        const bool rail = shape == ESplineMeshShape::Rail;
        // Parallel transport: each ring's side axis is the previous one
        // turned by the change of tangent, so the tube does not twist.
        glm::vec3 tangent = curve.TangentAt(0.0f);
        glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), tangent);
        // A vertical tangent is parallel to the Y axis and gives no usable cross product, so Z
        // stands in.
        if (glm::length(side) < 1e-4f)
            side = glm::cross(glm::vec3(0, 0, 1), tangent);
        side = glm::normalize(side);
        for (int r = 0; r < rings; ++r)
        {
            const float relative = static_cast<float>(r) / static_cast<float>(rings - 1);
            const glm::vec3 centre = curve.PointAt(relative);
            const glm::vec3 next = curve.TangentAt(relative);
            if (rail)
            {
                // A rail keeps its top up wherever the path allows it.
                glm::vec3 flat = glm::cross(glm::vec3(0, 1, 0), next);
                // Where the path runs straight up or down, the side axis of the previous ring is
                // kept.
                if (glm::length(flat) > 1e-4f)
                    side = glm::normalize(flat);
            }
            else
            {
                const glm::vec3 axis = glm::cross(tangent, next);
                const float s = glm::length(axis);
                // Nearly equal tangents leave no axis to turn about, and dividing by s would blow
                // up; the side axis then simply stays.
                if (s > 1e-6f)
                {
                    const float angle = std::atan2(s, glm::dot(tangent, next));
                    side = glm::normalize(glm::angleAxis(angle, axis / s) * side);
                }
            }
            // Only now may the old tangent be replaced, since the turn above needs both; up is
            // then taken from the new one.
            tangent = next;
            const glm::vec3 up = glm::normalize(glm::cross(tangent, side));
            for (const ProfilePoint& p : profile)
            {
                mMesh->positions.push_back(centre + side * p.offset.x + up * p.offset.y);
                mMesh->normals.push_back(glm::normalize(side * p.normal.x + up * p.normal.y));
                // The v coordinate is the distance along the curve, so the texture scale does not
                // depend on the ring count.
                mMesh->uvs.push_back({p.u, relative * curve.Length()});
            }
        }
        const auto count = static_cast<std::uint32_t>(profile.size());
        const bool cable = !rail;
        for (int r = 0; r + 1 < rings; ++r)
        {
            const auto base = static_cast<std::uint32_t>(r) * count;
            // A cable joins every adjacent pair of points. A rail steps by two, because points 1
            // and 2 share a corner but belong to different faces, so its 8 points make 4 quads.
            const std::uint32_t step = cable ? 1u : 2u;
            for (std::uint32_t i = 0; i + 1 < count; i += step)
            {
                const std::uint32_t a = base + i, b = base + i + 1, c = a + count, d = b + count;
                // This order makes both triangles face outward, the way the profile normals point.
                mMesh->indices.insert(mMesh->indices.end(), {a, b, c, b, d, c});
            }
        }
    }
    // Each generator owns its mesh (a copy of the object gets its own).
    if (!*mRenderMesh)
        mRenderMesh = std::make_shared<Engine::Mesh>("Spline mesh " + Owner().Name());
    std::vector<Vertex> vertices(mMesh->positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = Vertex{mMesh->positions[i], mMesh->normals[i], mMesh->uvs[i]};
    (*mRenderMesh)->SetData(std::move(vertices), mMesh->indices);
    if (MeshFilter* filter = Owner().GetComponent<MeshFilter>())
        filter->SetSharedMesh(mRenderMesh);
    // Raised last, after the filter has the new data, and also when the mesh came out empty.
    Rebuilt.Invoke();
}

void SplineMesh::Reflect(FieldVisitor& visitor)
{
    // Refresh reads these settings when it runs, so a changed value shows only after the next
    // Refresh.
    Field(visitor, "shape", shape);
    Field(visitor, "radius", radius);
    Field(visitor, "sides", sides);
    Field(visitor, "width", width);
    Field(visitor, "height", height);
    Field(visitor, "segmentLength", segmentLength);
}

} // namespace Engine
