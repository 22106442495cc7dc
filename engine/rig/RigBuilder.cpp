/*
 * Turns a rig definition into meshes and materials once, in the constructor, and then makes scene
 * objects from them on each Build call. The constructor creates a full-detail mesh for each shaped
 * bone and accessory segment, and MergeBody joins the bone segments into one skinned mesh per
 * level of detail. Build chooses its path by whether those merged meshes exist: one skinned
 * renderer per skin, or one object per bone segment. It changes the scene but not the builder, so
 * one builder can serve many characters.
 */
#include "engine/rig/RigBuilder.h"

#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/render/Color.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/rig/RigSkin.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <iterator>

namespace Engine
{

namespace
{
// Low-poly on purpose: the look is faceted, and 30 characters stay cheap.
// Levels of detail of the merged body, finest first: the full one (High),
// about 500 triangles (Medium, and what the game camera shows at any
// distance), and one for characters small on screen.
struct SegmentDetail
{
    int segments;    // around a capsule or sphere
    int rings;       // a capsule's caps (a sphere has two more)
    int boxRounding; // rounded-edge steps of a box; 0: one flat bevel, -1: none
};
// The index is the detail argument of SegmentMesh, and the length sets how many body meshes
// MergeBody makes. A capsule goes from 8 sides at index 0 to 4 at index 2.
constexpr SegmentDetail cDetails[] = {{8, 4, 1}, {6, 2, 0}, {4, 2, -1}};
// Used for separate bone pieces and accessories, which have a single mesh and no coarser levels.
constexpr int cFullDetail = 0;

Color ToColor(const glm::vec4& c)
{
    return Color(c.r, c.g, c.b, c.a);
}
} // namespace

RigBuilder::RigBuilder(RigDefinitionPtr definition) : mDefinition(std::move(definition))
{
    // Read through the member, since the parameter has been moved from.
    const RigDefinition& def = *mDefinition;
    for (const RigBone& bone : def.bones)
    {
        glm::vec3 position(0.0f);
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        // A segment without a shape pushes a null mesh, so entry 5 is bone 5 in all three vectors.
        // Build tests for null before it makes an object.
        mBoneMeshes.push_back(SegmentMesh(bone.segment, cFullDetail, position, rotation));
        mBoneMeshPositions.push_back(position);
        mBoneMeshRotations.push_back(rotation);
    }
    for (const RigSkinDesc& skin : def.skins)
    {
        auto body = std::make_shared<Material>(def.name + " " + skin.name + " body");
        body->SetColor(ToColor(skin.bodyColor));
        body->SetColor(Material::EmissionColorId(), Color(0.0f, 0.0f, 0.0f, 1.0f));
        mBodyMaterials.push_back(body);
        std::vector<MaterialPtr> materials;
        std::vector<MeshPtr> meshes;
        std::vector<std::pair<glm::vec3, glm::quat>> poses;
        // Accessory meshes, materials and poses are indexed by skin and then by accessory, again
        // with null meshes kept in place.
        for (const RigAccessory& accessory : skin.accessories)
        {
            auto material = std::make_shared<Material>(def.name + " " + skin.name + " accessory");
            material->SetColor(ToColor(accessory.color));
            // Hit flashes and death fades tween the emission of every part.
            material->SetColor(Material::EmissionColorId(), Color(0.0f, 0.0f, 0.0f, 1.0f));
            materials.push_back(material);
            glm::vec3 position(0.0f);
            glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
            meshes.push_back(SegmentMesh(accessory.segment, cFullDetail, position, rotation));
            poses.emplace_back(position, rotation);
        }
        mAccessoryMaterials.push_back(std::move(materials));
        mAccessoryMeshes.push_back(std::move(meshes));
        mAccessoryPoses.push_back(std::move(poses));
    }
    MergeBody();
}

// Leaves mBodyLods either with one mesh per entry of cDetails or empty. Build takes empty as the
// signal for separate segments, so a partly filled list must not remain.
void RigBuilder::MergeBody()
{
    const RigDefinition& def = *mDefinition;
    // Bones are named by a byte per vertex.
    if (def.bones.size() > 256)
    {
        // A byte holds 0 to 255, so 256 bones still fit and 257 do not. mBodyLods stays empty.
        Log::WarningFrom("Rig",
                         "'{}' has {} bones, more than a skinned body can name (256); its body is "
                         "built of separate segments",
                         def.name, def.bones.size());
        return;
    }
    for (int detail = 0; detail < static_cast<int>(std::size(cDetails)); ++detail)
    {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<BonePart> parts;
        for (std::size_t b = 0; b < def.bones.size(); ++b)
        {
            glm::vec3 position(0.0f);
            glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
            const MeshPtr segment = SegmentMesh(def.bones[b].segment, detail, position, rotation);
            if (!segment)
                continue;
            // Into the bone's own space: the segment's pose on its bone is
            // baked in, so the bone's matrix alone places it.
            const auto base = static_cast<std::uint32_t>(vertices.size());
            // Each vertex is a copy, so the segment's mesh is unchanged. Positions are turned and
            // then moved, while normals are directions and are only turned. With no rotation and a
            // segment at (0, 1, 0), the vertex (0, 0.5, 0) becomes (0, 1.5, 0).
            for (Vertex v : segment->Vertices())
            {
                v.position = position + rotation * v.position;
                v.normal = rotation * v.normal;
                vertices.push_back(v);
            }
            // Marks which run of indices follows bone b. It is filled before the indices are
            // appended: with 90 already there and 36 in this segment, the part starts at 90 and
            // counts 36.
            BonePart part;
            part.bone = static_cast<int>(b);
            part.indexStart = static_cast<std::uint32_t>(indices.size());
            part.indexCount = static_cast<std::uint32_t>(segment->Indices().size());
            // Segment indices count from the segment's own first vertex. With 24 vertices merged
            // before it, index 3 becomes 27.
            for (std::uint32_t index : segment->Indices())
                indices.push_back(base + index);
            parts.push_back(part);
        }
        auto mesh = std::make_shared<Mesh>(fmt::format("{} body LOD{}", def.name, detail));
        mesh->SetData(std::move(vertices), std::move(indices));
        if (!mesh->SetBoneParts(std::move(parts)))
        {
            // Drops the levels already made as well, so that Build falls back to separate segments
            // for the whole body.
            mBodyLods.clear();
            return;
        }
        mBodyLods.push_back(std::move(mesh));
    }
}

// Returns a mesh centred on its own origin, and through position and rotation the pose that puts
// it on the bone. Boxes and spheres leave rotation as it was, and a segment without a shape leaves
// both, so callers pass in zero and identity.
MeshPtr RigBuilder::SegmentMesh(const RigSegment& segment, int detail, glm::vec3& position,
                                glm::quat& rotation) const
{
    const SegmentDetail& level = cDetails[detail];
    switch (segment.shape)
    {
    case RigSegment::EShape::Capsule:
    {
        const glm::vec3 d = segment.to - segment.from;
        const float length = glm::length(d);
        position = (segment.from + segment.to) * 0.5f;
        // A capsule whose ends coincide has no direction, and dividing by its length would give
        // NaN; the caller's rotation is kept.
        rotation = length > 0.0f ? Math::FromToRotation(Math::cUp, d / length) : rotation;
        // The height includes both caps: ends 0.4 apart with radius 0.1 give 0.6.
        return Primitives::Capsule(segment.radius, length + 2.0f * segment.radius, level.segments,
                                   level.rings);
    }
    case RigSegment::EShape::Box:
        position = segment.centre;
        // Levels 0, 1 and 2 have rounding 1, 0 and -1, so they give a rounded, a chamfered and a
        // plain box; the plain one ignores the radius.
        if (level.boxRounding > 0)
            return Primitives::RoundedBox(segment.size, segment.radius, level.boxRounding);
        return level.boxRounding == 0 ? Primitives::ChamferedBox(segment.size, segment.radius)
                                      : Primitives::Box(segment.size);
    case RigSegment::EShape::Sphere:
        position = segment.centre;
        return Primitives::Sphere(segment.radius, level.segments, level.rings + 2);
    case RigSegment::EShape::None:
        break;
    }
    return nullptr;
}

// Creates bones first, then nodes, then skins, because the later ones are parented to bones
// through rig.bones. An activeSkin outside the skin list leaves every skin inactive.
RigInstance RigBuilder::Build(GameObject& character, int activeSkin) const
{
    const RigDefinition& def = *mDefinition;
    World& world = character.GetWorld();
    RigInstance rig;
    GameObject& visuals = world.CreateObject("Visuals", &character.GetTransform());
    rig.visuals = visuals.GetRef();
    for (const RigBone& bone : def.bones)
    {
        // A parent must come before its children in the definition, since it is looked up among
        // the bones made so far. A negative parent puts the bone directly under Visuals.
        Transform* parent =
            bone.parent < 0 ? &visuals.GetTransform() : &rig.bones[bone.parent]->GetTransform();
        GameObject& object = world.CreateObject(bone.name, parent);
        object.GetTransform().SetLocalPosition(bone.position);
        rig.bones.push_back(object.GetRef());
    }
    for (const RigNode& node : def.nodes)
    {
        GameObject& object = world.CreateObject(node.name, &rig.bones[node.bone]->GetTransform());
        object.GetTransform().SetLocalPosition(node.position);
        rig.nodes.push_back(object.GetRef());
    }
    for (std::size_t s = 0; s < def.skins.size(); ++s)
    {
        const RigSkinDesc& desc = def.skins[s];
        const bool active = static_cast<int>(s) == activeSkin;
        GameObject& skinObject = world.CreateObject("Skin " + desc.name, &visuals.GetTransform());
        // Kept inactive while its components and references are filled in; the SetActive at the
        // end of the loop shows the chosen skin.
        skinObject.SetActive(false);
        RigSkin* skin = skinObject.AddComponent<RigSkin>();
        skin->bones = rig.bones;
        // Pieces hang on the bones to move with them, not under the skin object, so its active
        // state does not reach them through the hierarchy. They start inactive, and the RigSkin
        // receives them in its lists.
        const auto addPiece = [&](int bone, const MeshPtr& mesh, const glm::vec3& position,
                                  const glm::quat& rotation, const MaterialPtr& material,
                                  const std::string& name)
        {
            GameObject& piece = world.CreateObject(name, &rig.bones[bone]->GetTransform());
            piece.GetTransform().SetLocalPositionAndRotation(position, rotation);
            piece.AddComponent<MeshFilter>()->SetSharedMesh(mesh);
            MeshRenderer* renderer = piece.AddComponent<MeshRenderer>(material);
            // A hat's shadow is lost in the body's (or its blob): not worth
            // a caster per accessory every frame.
            renderer->castShadows = !skin->body.IsValid();
            piece.SetActive(false);
            return Ref<MeshRenderer>(renderer);
        };
        // The body comes before the accessories because addPiece reads skin->body to decide
        // whether a piece casts a shadow.
        if (!mBodyLods.empty())
        {
            auto* body = skinObject.AddComponent<SkinnedMeshRenderer>();
            body->bones = rig.bones;
            body->lods = mBodyLods;
            body->SetSharedMaterial(mBodyMaterials[s]);
            skin->body = Ref<SkinnedMeshRenderer>(body);
        }
        // Runs only without merged meshes. skin->body is then unset, so these segments cast the
        // shadows themselves.
        for (std::size_t b = 0; b < def.bones.size() && mBodyLods.empty(); ++b)
            if (mBoneMeshes[b])
                skin->bodySegments.push_back(
                    addPiece(static_cast<int>(b), mBoneMeshes[b], mBoneMeshPositions[b],
                             mBoneMeshRotations[b], mBodyMaterials[s], def.bones[b].name + " " + desc.name));
        // An accessory without a shape is left out, so a position in skin->accessories can differ
        // from its index in the definition.
        for (std::size_t a = 0; a < desc.accessories.size(); ++a)
            if (mAccessoryMeshes[s][a])
                skin->accessories.push_back(addPiece(
                    desc.accessories[a].bone, mAccessoryMeshes[s][a], mAccessoryPoses[s][a].first,
                    mAccessoryPoses[s][a].second, mAccessoryMaterials[s][a], "Accessory " + desc.name));
        skinObject.SetActive(active);
        rig.skins.push_back(Ref<RigSkin>(skin));
    }
    return rig;
}

} // namespace Engine
