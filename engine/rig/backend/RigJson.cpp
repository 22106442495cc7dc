/*
 * Builds a RigDefinition from JSON, either from text or from a document that Resources loads.
 * Small readers fetch one value each and report a bad one with its JSON path; Rig calls them in
 * the order bones, nodes, skins, because the later parts refer to bones by name. Errors travel as
 * exceptions up to Parse, which turns them into an error string and a null result. Static
 * initialisers at the end hook the loader into Resources and the "rig" kind into AssetValidator.
 */
#include "engine/content/AssetValidator.h"
#include "engine/content/Resources.h"
#include "engine/content/backend/JsonDocument.h"
#include "engine/content/backend/JsonFormatError.h"
#include "engine/io/backend/JsonText.h"
#include "engine/rig/RigAssets.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Engine
{

namespace
{

using Json = nlohmann::json;

// A missing key gives an empty string, so callers that require the text must reject the empty case
// themselves. A key that is present with another type, null included, is an error.
std::string Text(const Json& object, const char* key, const std::string& path)
{
    auto it = object.find(key);
    if (it == object.end())
        return {};
    if (!it->is_string())
        FailJson(path + "." + key, "expected a string");
    return it->get<std::string>();
}

const Json& ListOf(const Json& object, const char* key, const std::string& path)
{
    static const Json cEmpty = Json::array();
    auto it = object.find(key);
    if (it == object.end())
        return cEmpty;
    if (!it->is_array())
        FailJson(path + "." + key, "expected a list");
    return *it;
}

// Infinity is never a size, a mass or an angle: a limb of infinite mass
// freezes in the air.
float Finite(const Json& json, const std::string& path)
{
    float value = 0.0f;
    if (!json.is_number())
        FailJson(path, "expected a number");
    // A valid JSON number can still be too large: 1e39 fits a double but lies above the largest
    // float, about 3.4e38.
    if (!JsonToFloat(json, value))
        FailJson(path, "expected a finite number that fits a float");
    return value;
}

// The fallback is used only when the key is absent; a present value of the wrong type fails
// instead of being replaced.
float Number(const Json& object, const char* key, float fallback, const std::string& path)
{
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    return Finite(*it, path + "." + key);
}

// All three components must be given, as a partial vector is not filled up from the fallback. The
// index is added to the path, so a bad y in "position" is reported at "position[1]".
glm::vec3 Vec3(const Json& object, const char* key, glm::vec3 fallback, const std::string& path)
{
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (!it->is_array() || it->size() != 3)
        FailJson(path + "." + key, "expected [x, y, z]");
    const std::string at = path + "." + key;
    return {Finite((*it)[0], at + "[0]"), Finite((*it)[1], at + "[1]"), Finite((*it)[2], at + "[2]")};
}

glm::vec4 Colour(const Json& object, const char* key, const std::string& path)
{
    auto it = object.find(key);
    if (it == object.end())
        return glm::vec4(1.0f);
    if (!it->is_array() || (it->size() != 3 && it->size() != 4))
        FailJson(path + "." + key, "expected [r, g, b] or [r, g, b, a]");
    // Starting from ones makes alpha optional: [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1).
    glm::vec4 c(1.0f);
    for (std::size_t i = 0; i < it->size(); ++i)
        c[static_cast<int>(i)] = Finite((*it)[i], path + "." + key + "[" + std::to_string(i) + "]");
    return c;
}

EJointType JointType(const Json& ragdoll, const std::string& path)
{
    // Absent means the default joint; a name we do not know is a typo, not
    // a request for the default.
    if (!ragdoll.contains("joint"))
        return EJointType::ConeTwist;
    const std::string joint = Text(ragdoll, "joint", path);
    if (joint == "hinge")
        return EJointType::Hinge;
    if (joint == "fixed")
        return EJointType::Fixed;
    if (joint == "coneTwist")
        return EJointType::ConeTwist;
    // No return follows, so this function depends on FailJson throwing.
    FailJson(path + ".joint", "expected \"coneTwist\", \"hinge\" or \"fixed\", not \"" + joint + "\"");
}

// The shape is mandatory once a segment is written: a missing one reads as empty text and fails.
// EShape::None thus remains only on bones that have no segment at all.
RigSegment Segment(const Json& object, const std::string& path)
{
    RigSegment segment;
    const std::string shape = Text(object, "shape", path);
    if (shape == "capsule")
        segment.shape = RigSegment::EShape::Capsule;
    else if (shape == "box")
        segment.shape = RigSegment::EShape::Box;
    else if (shape == "sphere")
        segment.shape = RigSegment::EShape::Sphere;
    else
        FailJson(path + ".shape", "expected \"capsule\", \"box\" or \"sphere\"");
    // Every field is read whatever the shape, so a malformed "from" is an error even on a sphere.
    // Absent fields keep the defaults of RigSegment.
    segment.from = Vec3(object, "from", segment.from, path);
    segment.to = Vec3(object, "to", segment.to, path);
    segment.centre = Vec3(object, "centre", segment.centre, path);
    segment.size = Vec3(object, "size", segment.size, path);
    segment.radius = Number(object, "radius", segment.radius, path);
    return segment;
}

// Looks only at the bones added to the rig so far. While bones are being read, a parent must
// therefore be an earlier bone and cannot be the bone itself; nodes and accessories see the full
// list. A missing key fails as well, since no bone has an empty name.
int BoneIndex(const RigDefinition& rig, const Json& object, const char* key, const std::string& path)
{
    const std::string name = Text(object, key, path);
    const int index = rig.FindBone(name);
    if (index < 0)
        FailJson(path + "." + key, "no bone \"" + name + "\" is declared before this");
    return index;
}

std::shared_ptr<RigDefinition> Rig(const Json& root, std::string_view name)
{
    if (!root.is_object())
        FailJson("$", "a rig is a JSON object");
    auto rig = std::make_shared<RigDefinition>();
    // The caller's name, which is the resource path when the loader calls, serves only if the file
    // has no "name" key.
    rig->name = root.contains("name") ? Text(root, "name", "$") : std::string(name);
    const Json& bones = ListOf(root, "bones", "$");
    for (std::size_t i = 0; i < bones.size(); ++i)
    {
        const std::string at = "$.bones[" + std::to_string(i) + "]";
        const Json& json = bones[i];
        RigBone bone;
        bone.name = Text(json, "name", at);
        // Names must be unique because parents, nodes, accessories and the ragdoll's limb parents
        // are all matched by name, and FindBone would return the first of two equals.
        if (bone.name.empty() || rig->FindBone(bone.name) >= 0)
            FailJson(at + ".name", "every bone needs a name of its own");
        // Test for the key first: BoneIndex would reject a missing one. The resulting -1 is legal
        // for the first bone only, which Validate enforces later.
        bone.parent = json.contains("parent") ? BoneIndex(*rig, json, "parent", at) : -1;
        bone.position = Vec3(json, "position", bone.position, at);
        if (json.contains("segment"))
            bone.segment = Segment(json["segment"], at + ".segment");
        if (auto ragdoll = json.find("ragdoll"); ragdoll != json.end())
        {
            const std::string rat = at + ".ragdoll";
            // The presence of the key marks the bone as a limb, so an empty object makes one with
            // default mass and joint.
            bone.ragdoll = true;
            bone.mass = Number(*ragdoll, "mass", bone.mass, rat);
            if (!ragdoll->is_object())
                FailJson(rat, "expected an object");
            bone.jointType = JointType(*ragdoll, rat);
            bone.jointAxis = Vec3(*ragdoll, "axis", bone.jointAxis, rat);
            bone.jointNormal = Vec3(*ragdoll, "normal", bone.jointNormal, rat);
            bone.swing1 = Number(*ragdoll, "swing1", bone.swing1, rat);
            bone.swing2 = Number(*ragdoll, "swing2", bone.swing2, rat);
            bone.twist = Number(*ragdoll, "twist", bone.twist, rat);
            bone.lowerAngle = Number(*ragdoll, "lowerAngle", bone.lowerAngle, rat);
            bone.upperAngle = Number(*ragdoll, "upperAngle", bone.upperAngle, rat);
            // Compared after the defaults are in place, so a file that sets one limit is checked
            // against the default of the other. Equal limits pass.
            if (bone.lowerAngle > bone.upperAngle)
                FailJson(rat + ".lowerAngle", "the lower angle lies above the upper angle");
        }
        // Added only when complete, which makes it visible to the parent lookup of the bones that
        // follow.
        rig->bones.push_back(std::move(bone));
    }
    const Json& nodes = ListOf(root, "nodes", "$");
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        const std::string at = "$.nodes[" + std::to_string(i) + "]";
        rig->nodes.push_back({Text(nodes[i], "name", at), BoneIndex(*rig, nodes[i], "bone", at),
                              Vec3(nodes[i], "position", {}, at)});
    }
    const Json& skins = ListOf(root, "skins", "$");
    for (std::size_t i = 0; i < skins.size(); ++i)
    {
        const std::string at = "$.skins[" + std::to_string(i) + "]";
        RigSkinDesc skin;
        skin.name = Text(skins[i], "name", at);
        skin.bodyColor = Colour(skins[i], "bodyColor", at);
        const Json& accessories = ListOf(skins[i], "accessories", at);
        for (std::size_t a = 0; a < accessories.size(); ++a)
        {
            const std::string aat = at + ".accessories[" + std::to_string(a) + "]";
            // An accessory has no nested "segment" object: its shape fields stand beside "bone"
            // and "color" in the same object.
            skin.accessories.push_back({BoneIndex(*rig, accessories[a], "bone", aat),
                                        Segment(accessories[a], aat), Colour(accessories[a], "color", aat)});
        }
        rig->skins.push_back(std::move(skin));
    }
    // Rules that span the whole rig come last, when all lists are filled; their message carries
    // the root path because no single field is to blame.
    if (std::string problem = rig->Validate(); !problem.empty())
        FailJson("$", problem);
    return rig;
}

// The boundary where exceptions stop: failures of the readers and of the JSON library both end as
// text in `error` with a null result.
std::shared_ptr<RigDefinition> Parse(const Json& root, std::string_view name, std::string& error)
{
    try
    {
        return Rig(root, name);
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return nullptr;
    }
}

} // namespace

std::shared_ptr<RigDefinition> ParseRigDefinition(std::string_view json, std::string_view name,
                                                  std::string& error)
{
    Json root;
    if (!ParseJsonText(json, root, error))
    {
        // Text that does not parse has no field to point at, so the root path is put in front to
        // match the other messages.
        error = "$: " + error;
        return nullptr;
    }
    return Parse(root, name, error);
}

void RegisterRigAssets(Resources& resources)
{
    // The loader returns shared_ptr<void>; the conversion keeps the original deleter, so the rig
    // is still destroyed as a RigDefinition.
    resources.RegisterLoader(
        TypeId::Of<RigDefinition>(),
        [](Resources& r, std::string_view path, std::string& error) -> std::shared_ptr<void>
        {
            LoadErrors errors;
            auto document = r.Document(path, errors);
            if (!document)
            {
                for (const LoadError& e : errors)
                    error += e.Text();
                return nullptr;
            }
            auto rig = Parse(document->root, path, error);
            // Parse reports only the path inside the JSON, so the file is put in front here.
            if (!rig)
                error = document->file + ": " + error;
            return rig;
        });
}

namespace
{
// Every Resources can load rigs.
const bool cRigJsonLoadersRegistered = Engine::Resources::AddLoaderSetup(&Engine::RegisterRigAssets);
// The value itself is unimportant; initialising it is what runs the registration at startup.
const bool cRigJsonKindRegistered = []
{
    AssetValidator::RegisterKind("rig",
                                 [](Resources& resources, const std::string& resource, LoadErrors& errors)
                                 {
                                     std::string error;
                                     // Validating means loading through the ordinary loader, so
                                     // the same checks apply as in the game. The loaded rig is
                                     // dropped and only the error is kept.
                                     if (!resources.LoadAsset(TypeId::Of<RigDefinition>(), resource, error))
                                         errors.push_back({resource, "$", error});
                                 });
    return true;
}();
} // namespace

} // namespace Engine
