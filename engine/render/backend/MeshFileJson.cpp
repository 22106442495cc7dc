#include "engine/render/MeshFile.h"

#include "engine/math/Math.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::MeshFile
{
namespace
{
using Json = nlohmann::json;

// Thrown by the checks and caught in Read. It does not derive from std::exception, so a handler
// for that type would not see it.
struct Problem
{
    // Place of the fault in the document, such as $.parts[2].size, built up from the `at` argument
    // that the helpers pass along.
    std::string path;
    std::string message;
};

// Sizes and counts come from content: bounded so a typo cannot ask for a
// mesh that fills the memory.
constexpr float cLargestSize = 10000.0f;
constexpr int cMostSegments = 128;
constexpr int cMostParts = 256;

// A missing key gives the fallback, which is not checked against the range. A key that is there
// must hold a finite number, with both ends of the range allowed.
float Number(const Json& object, const char* key, float fallback, float low, float high,
             const std::string& at)
{
    const auto it = object.find(key);
    if (it == object.end())
        return fallback;
    // The type test comes first because get<double>() throws the library's own exception on a
    // non-number, which Read does not catch. Comparing as double refuses 1e300 before it is
    // narrowed to float.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < low ||
        it->get<double>() > high)
        throw Problem{at + "." + key,
                      "expected a number from " + std::to_string(low) + " to " + std::to_string(high)};
    return it->get<float>();
}

// Like Number, but a value written as 3.0 is refused: the parser stores it as a float, not as an
// integer.
int Whole(const Json& object, const char* key, int fallback, int low, int high, const std::string& at)
{
    const auto it = object.find(key);
    if (it == object.end())
        return fallback;
    // Compared in 64 bits, so a value too large for int is refused here instead of being cut down
    // by the get<int>() below.
    if (!it->is_number_integer() || it->get<std::int64_t>() < low || it->get<std::int64_t>() > high)
        throw Problem{at + "." + key,
                      "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high)};
    return it->get<int>();
}

// The range holds for each component separately, and one bad component refuses the whole vector.
glm::vec3 Vector(const Json& object, const char* key, glm::vec3 fallback, float low, float high,
                 const std::string& at)
{
    const auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (!it->is_array() || it->size() != 3)
        throw Problem{at + "." + key, "expected [x, y, z]"};
    glm::vec3 v;
    for (int i = 0; i < 3; ++i)
    {
        const Json& c = (*it)[static_cast<std::size_t>(i)];
        if (!c.is_number() || !std::isfinite(c.get<double>()) || c.get<double>() < low ||
            c.get<double>() > high)
            throw Problem{at + "." + key, "expected [x, y, z] of numbers from " + std::to_string(low) +
                                              " to " + std::to_string(high)};
        v[i] = c.get<float>();
    }
    return v;
}

Color Tint(const Json& object, const std::string& at)
{
    const auto it = object.find("color");
    if (it == object.end())
        return Color::White();
    if (!it->is_array() || (it->size() != 3 && it->size() != 4))
        throw Problem{at + ".color", "expected [r, g, b] or [r, g, b, a]"};
    // Alpha starts at 1, so a colour of three numbers comes out opaque.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < it->size(); ++i)
    {
        // Components may lie outside 0 to 1, negative ones included; only a magnitude above 100 is
        // refused.
        if (!(*it)[i].is_number() || !std::isfinite((*it)[i].get<double>()) ||
            std::fabs((*it)[i].get<double>()) > 100.0)
            throw Problem{at + ".color", "expected [r, g, b] or [r, g, b, a] of numbers"};
        c[i] = (*it)[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

// One shape sized by its bounding box, as the shapes of a level are
// authored: box edges; a sphere's, capsule's, cylinder's or cone's diameter
// in x (or z) and height in y; a plane's x and z; a quad's x and y.
MeshPtr Shape(const Json& object, const std::string& at)
{
    const auto kind = object.find("shape");
    if (kind == object.end() || !kind->is_string())
        throw Problem{at + ".shape",
                      "names the shape: Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Plane or Quad"};
    const std::string shape = kind->get<std::string>();
    // The lower bound keeps every edge above zero. Since the size is read before the name is
    // matched, a bad size is reported ahead of an unknown shape.
    const glm::vec3 size = Vector(object, "size", glm::vec3(1.0f), 0.0001f, cLargestSize, at);
    // The wider of x and z decides: size [2, 5, 4] gives a radius of 2. A sphere uses nothing
    // else, so its y has no effect.
    const float radius = 0.5f * std::max(size.x, size.z);
    // Steps around a round shape; a rounded box reads the key itself, as the
    // steps of its edges, where a single bevel (1) is the cheap low-poly look.
    const auto segments = [&] { return Whole(object, "segments", 24, 3, cMostSegments, at); };
    if (shape == "Box")
        return Primitives::Box(size);
    if (shape == "RoundedBox")
    {
        // Half the smallest edge is the most a corner can be rounded before opposite corners meet.
        // For size [2, 1, 4] the radius defaults to 0.1 and may go up to 0.5.
        const float smallest = std::min({size.x, size.y, size.z});
        return Primitives::RoundedBox(size,
                                      Number(object, "radius", 0.1f * smallest, 0.0f, 0.5f * smallest, at),
                                      Whole(object, "segments", 3, 1, 16, at));
    }
    if (shape == "Sphere")
        return Primitives::Sphere(radius, segments(), Whole(object, "rings", 16, 2, cMostSegments, at));
    // The height is raised to the diameter at least, as the two round ends need that much: size
    // [2, 1, 2] gives radius 1 and height 2.
    if (shape == "Capsule")
        return Primitives::Capsule(radius, std::max(size.y, 2.0f * radius), segments(),
                                   Whole(object, "rings", 12, 2, cMostSegments, at));
    if (shape == "Cylinder")
        return Primitives::Cylinder(radius, size.y, segments());
    if (shape == "Cone")
        return Primitives::Cone(radius, size.y, segments());
    if (shape == "Plane")
        return Primitives::Plane({size.x, size.z}, Whole(object, "subdivisions", 1, 1, cMostSegments, at));
    if (shape == "Quad")
        return Primitives::Quad({size.x, size.y});
    throw Problem{at + ".shape", "unknown shape \"" + shape +
                                     "\" (Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Plane or Quad)"};
}

// Refuses keys that are not listed, so a misspelt one becomes an error instead of a silent
// fallback. The caller must have made sure that this is an object, since key() is not valid for
// arrays.
void CheckKeys(const Json& object, std::initializer_list<const char*> keys, const std::string& at)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* key) { return it.key() == key; }))
            throw Problem{at + "." + it.key(), "unknown key \"" + it.key() + "\""};
}

MeshPtr Parse(const Json& root, const std::string& file)
{
    // The object test must come first: value() throws the library's own exception on anything
    // else. A missing "kind" reads as null and fails the comparison.
    if (!root.is_object() || root.value("kind", Json()) != "mesh")
        throw Problem{
            "$",
            "a mesh file is {\"kind\": \"mesh\", \"shape\": ...} or {\"kind\": \"mesh\", \"parts\": [...]}"};
    // A name that is not a string is passed over without an error, and the file name is used.
    const std::string name =
        root.contains("name") && root["name"].is_string() ? root["name"].get<std::string>() : file;
    // The presence of "parts" chooses the form. A lone shape takes no position, rotation or color,
    // and a list with a "shape" beside it is refused by the second key check.
    if (!root.contains("parts"))
    {
        CheckKeys(root, {"kind", "name", "shape", "size", "radius", "segments", "rings", "subdivisions"},
                  "$");
        MeshPtr mesh = Shape(root, "$");
        mesh->SetName(name);
        return mesh;
    }
    CheckKeys(root, {"kind", "name", "parts"}, "$");
    const Json& parts = root["parts"];
    if (!parts.is_array() || parts.empty() || parts.size() > cMostParts)
        throw Problem{"$.parts", "expected a list of 1 to " + std::to_string(cMostParts) + " parts"};
    MeshBuilder builder;
    int subMesh = 0;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const std::string at = "$.parts[" + std::to_string(i) + "]";
        const Json& part = parts[i];
        if (!part.is_object())
            throw Problem{at, "expected an object"};
        CheckKeys(part,
                  {"shape", "size", "radius", "segments", "rings", "subdivisions", "position", "rotation",
                   "color", "subMesh"},
                  at);
        // A part may stay in the current submesh or open the next one: at 1, only 1 and 2 are
        // accepted. Indices therefore never go back or skip, and a part without the key stays
        // where the last one was.
        const int wanted = Whole(part, "subMesh", subMesh, subMesh, subMesh + 1, at);
        if (wanted > subMesh)
        {
            builder.BeginSubMesh();
            subMesh = wanted;
        }
        const MeshPtr shape = Shape(part, at);
        const glm::vec3 position = Vector(part, "position", glm::vec3(0.0f), -cLargestSize, cLargestSize, at);
        const glm::vec3 rotation = Vector(part, "rotation", glm::vec3(0.0f), -3600.0f, 3600.0f, at);
        // The part turns about its own origin first and is then moved. There is no scale here
        // because Shape has already applied the size.
        const glm::mat4 transform =
            glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(Math::FromEuler(rotation));
        builder.AddMesh(*shape, transform, Tint(part, at));
    }
    return builder.Build(name);
}
} // namespace

// Gives null both for a path without the prefix and for an unknown name after it; RoundedBox is
// not among the names. Matching is case-sensitive.
MeshPtr Primitive(std::string_view path)
{
    constexpr std::string_view prefix = "Primitives/";
    // With a start of 0, substr shortens to what is there, so a path shorter than the prefix just
    // compares unequal.
    if (path.substr(0, prefix.size()) != prefix)
        return nullptr;
    const std::string_view name = path.substr(prefix.size());
    MeshPtr mesh;
    if (name == "Box")
        mesh = Primitives::Box();
    else if (name == "Sphere")
        mesh = Primitives::Sphere();
    else if (name == "Capsule")
        mesh = Primitives::Capsule();
    else if (name == "Cylinder")
        mesh = Primitives::Cylinder();
    else if (name == "Cone")
        mesh = Primitives::Cone();
    else if (name == "Plane")
        mesh = Primitives::Plane();
    else if (name == "Quad")
        mesh = Primitives::Quad();
    if (mesh)
        mesh->SetName(std::string(path));
    return mesh;
}

// On failure returns null and adds one entry, since parsing stops at the first problem; on success
// `errors` is left as it was.
MeshPtr Read(std::string_view text, const std::string& file, LoadErrors& errors)
{
    // The last argument turns parse exceptions off; broken text comes back as a discarded value
    // instead.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded())
    {
        errors.push_back({file, "$", "not valid JSON"});
        return nullptr;
    }
    try
    {
        return Parse(root, file);
    }
    catch (const Problem& problem)
    {
        errors.push_back({file, problem.path, problem.message});
        return nullptr;
    }
}

MeshPtr Missing()
{
    // Built on the first call and shared by all later ones, so a change made through the returned
    // pointer would show wherever the mesh is used.
    static const MeshPtr missing = []
    {
        MeshBuilder builder;
        builder.AddMesh(*Primitives::Box(), glm::mat4(1.0f), Color::Magenta());
        return builder.Build("Missing");
    }();
    return missing;
}

} // namespace Engine::MeshFile
