/*
 * Feeds material, mesh, glTF and template files to the engine's readers and checks both what good
 * files become and how bad ones are reported. The first tests call the readers directly on text in
 * memory; the later ones write a temporary assets folder and load through Resources,
 * AssetValidator and a running Runtime. Small helpers build a one-triangle glTF whose buffer,
 * declared length and index count can be bent to provoke one particular failure. Loading for play
 * replaces broken content with placeholders, while validation of the same folder lists the errors.
 */
#include "engine/app/Runtime.h"
#include "engine/content/AssetValidator.h"
#include "engine/content/Resources.h"
#include "engine/core/TypeId.h"
#include "engine/render/GltfFile.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Packs three bytes into 24 bits and emits them as four 6-bit digits. Bytes missing at the end
// count as zero and their digits become '='. For example {1, 2, 3} gives the digits 0, 16, 8, 3,
// which is "AQID"; a single byte yields two digits and "==".
std::string Base64(const std::vector<std::uint8_t>& bytes)
{
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3)
    {
        const std::uint32_t n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// One triangle facing +z in glTF's frame (counter-clockwise from the front),
// positions, normals and 16-bit indices in one buffer.
std::vector<std::uint8_t> TriangleBuffer()
{
    // Three positions followed by three normals: 18 floats, 72 bytes. The buffer views and
    // accessor offsets in TriangleGltf depend on this layout.
    const float data[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    // The fourth value is padding that no accessor reads. It brings the index block to 8 bytes and
    // the whole buffer to 80, the default byteLength of TriangleGltf.
    const std::uint16_t indices[] = {0, 1, 2, 0};
    std::vector<std::uint8_t> bytes(sizeof(data) + sizeof(indices));
    std::memcpy(bytes.data(), data, sizeof(data));
    std::memcpy(bytes.data() + sizeof(data), indices, sizeof(indices));
    return bytes;
}

// Describes TriangleBuffer as glTF: positions at offset 0, normals at 36 (three times 12 bytes),
// indices in a second view at 72. The uri is pasted in without escaping, so it must not contain
// quotes or backslashes. The views stay fixed whatever byteLength and indexCount say, which lets a
// caller make the document contradict itself.
std::string TriangleGltf(const std::string& uri, int byteLength = 80, int indexCount = 3)
{
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"mesh": 0, "translation": [2, 0, 0]}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2, "material": 0}]}],
      "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
      "buffers": [{"byteLength": )" +
           std::to_string(byteLength) + R"(, "uri": ")" + uri + R"("}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 72},
                      {"buffer": 0, "byteOffset": 72, "byteLength": 8}],
      "accessors": [
        {"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
        {"bufferView": 0, "byteOffset": 36, "componentType": 5126, "count": 3, "type": "VEC3"},
        {"bufferView": 1, "componentType": 5123, "count": )" +
           std::to_string(indexCount) + R"(, "type": "SCALAR"}]})";
}

// The span borrows the string's memory. Passing a temporary string is fine within one call
// expression, but the result must not be stored beyond it.
std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A throwaway assets folder for one test.
class AssetFolder
{
public:
    // Process id and test name keep parallel runs apart, and leftovers of an earlier run are
    // removed first. The test name is available only while a test is running, so an AssetFolder
    // has to be created inside a test body, not as a global.
    AssetFolder()
        : mRoot(fs::path(::testing::TempDir()) /
                ("render_assets_" + std::to_string(::getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        fs::remove_all(mRoot);
        fs::create_directories(mRoot);
    }
    // Deletes the folder also when an ASSERT leaves the test early. Symbolic links are removed
    // themselves, not followed.
    ~AssetFolder() { fs::remove_all(mRoot); }
    std::string Root() const { return mRoot.string(); }
    // Creates missing parent folders, so tests can write nested names directly. Binary mode and
    // the string's own length keep embedded zeros and line endings as given. The temporary stream
    // closes at the end of its statement, so the file is complete when Write returns.
    void Write(const std::string& resource, const std::string& text) const
    {
        fs::create_directories((mRoot / resource).parent_path());
        std::ofstream(mRoot / resource, std::ios::binary) << text;
    }

private:
    fs::path mRoot;
};

TEST(MaterialFileTest, PropertiesReachTheMaterialAndMistakesAreNamed)
{
    Engine::LoadErrors errors;
    const auto material = Engine::MaterialFile::Read(
        R"({"kind": "material", "shader": "Lit", "blend": "Transparent",
            "properties": {"_Color": [1, 0.5, 0.25], "_EmissionColor": [0.1, 0.2, 0.3, 1], "_RimPower": 5}})",
        "Good.json", {}, errors);
    // The streamed message is evaluated only when the assertion fails. That matters because
    // front() must not be called on the empty list of a successful read.
    ASSERT_TRUE(material) << errors.front().Text();
    EXPECT_EQ(material->Shader(), Engine::BuiltinShader::Lit);
    EXPECT_EQ(material->BlendMode(), Engine::EBlendMode::Transparent);
    EXPECT_FLOAT_EQ(material->GetColor().g, 0.5f);
    // _Color was given three numbers, so alpha has to come out as 1.
    EXPECT_FLOAT_EQ(material->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(material->GetColor("_EmissionColor").b, 0.3f);
    EXPECT_FLOAT_EQ(material->GetFloat("_RimPower"), 5.0f);

    // One faulty document, the JSON path its first error must name, and a fragment of the expected
    // message.
    struct Case
    {
        const char* text;
        const char* path;
        const char* message;
    };
    // Each text has one mistake, so the first error is unambiguous. 1e300 is valid JSON but does
    // not fit a float, whose largest value is about 3.4e38, and must be refused, not turned into
    // infinity. Text that cannot be parsed has no inner path and is reported at the root, "$".
    const Case cases[] = {
        {R"({"kind": "material", "shader": "Toon"})", "$.shader", "unknown shader \"Toon\""},
        {R"({"kind": "material", "shader": "Unlit", "properties": {"_RimPower": 2}})",
         "$.properties._RimPower", "has no property"},
        {R"({"kind": "material", "shader": "Lit", "properties": {"_Color": 3}})", "$.properties._Color",
         "expected a colour"},
        {R"({"kind": "material", "shader": "Lit", "properties": {"_RimPower": [1, 2, 3]}})",
         "$.properties._RimPower", "expected a number"},
        {R"({"kind": "material", "shader": "Lit", "properties": {"_MainTex": 1}})", "$.properties._MainTex",
         "expected a texture path"},
        {R"({"kind": "material", "shader": "Lit", "properties": {"_MainTex": "Textures/None"}})",
         "$.properties._MainTex", "cannot be loaded"},
        {R"({"kind": "material", "shader": "Lit", "properties": {"_RimPower": 1e300}})",
         "$.properties._RimPower", "expected a number"},
        {R"({"kind": "material", "shader": "Lit", "blend": "Glow"})", "$.blend", "expected Opaque"},
        {R"({"kind": "material", "shader": "Lit", "colour": 1})", "$.colour", "unknown key"},
        {R"({"kind": "material", "shader": "Lit")", "$", "not valid JSON"},
        {R"({"kind": "mesh"})", "$", "a material file is"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A fresh list for each case; with a shared one, front() would keep returning the first
        // case's error.
        Engine::LoadErrors found;
        EXPECT_FALSE(Engine::MaterialFile::Read(c.text, "Bad.json", {}, found));
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front().file, "Bad.json");
        EXPECT_EQ(found.front().path, c.path);
        // Compares a fragment, so the wording around it can change without breaking the test.
        EXPECT_NE(found.front().message.find(c.message), std::string::npos) << found.front().message;
    }
}

TEST(MeshFileTest, ShapesAndBuiltPartsAndTheirMistakes)
{
    Engine::LoadErrors errors;
    const auto box =
        Engine::MeshFile::Read(R"({"kind": "mesh", "shape": "Box", "size": [2, 4, 6]})", "Box.json", errors);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->LocalBounds().Size().y, 4.0f, 1e-4f);
    // The cylinder names no subMesh and lands in slot 0, the box asks for slot 1, hence two
    // sub-meshes.
    const auto parts = Engine::MeshFile::Read(
        R"({"kind": "mesh", "parts": [{"shape": "Cylinder", "size": [1, 1, 1]},
             {"shape": "Box", "position": [0, 1, 0], "subMesh": 1, "color": [1, 0, 0]}]})",
        "Turret.json", errors);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->SubMeshCount(), 2);
    EXPECT_TRUE(errors.empty());
    // A rounded box's edges go down to a single bevel, below what round shapes accept.
    const auto bevelled = Engine::MeshFile::Read(R"({"kind": "mesh", "shape": "RoundedBox", "segments": 1})",
                                                 "Bevelled.json", errors);
    const auto rounded = Engine::MeshFile::Read(R"({"kind": "mesh", "shape": "RoundedBox", "segments": 3})",
                                                "Rounded.json", errors);
    ASSERT_TRUE(bevelled && rounded) << errors.front().Text();
    // One segment against three: fewer indices prove that the setting reaches the geometry and is
    // not raised to some minimum.
    EXPECT_LT(bevelled->Indices().size(), rounded->Indices().size());
    EXPECT_TRUE(Engine::MeshFile::Primitive("Primitives/Sphere"));
    EXPECT_FALSE(Engine::MeshFile::Primitive("Primitives/Teapot"));

    // The limits depend on the shape: one segment is refused for a cylinder although a rounded box
    // accepts it above, while 17 is too many for a rounded box. A lone part asking for slot 3 is
    // refused, and its path carries the index within parts. A misspelt key is an error, not
    // silently ignored.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"kind": "mesh", "shape": "Teapot"})", "$.shape"},
        {R"({"kind": "mesh", "shape": "Box", "size": [1, -1, 1]})", "$.size"},
        {R"({"kind": "mesh", "shape": "Sphere", "segments": 100000})", "$.segments"},
        {R"({"kind": "mesh", "shape": "Cylinder", "segments": 1})", "$.segments"},
        {R"({"kind": "mesh", "shape": "RoundedBox", "segments": 17})", "$.segments"},
        {R"({"kind": "mesh", "parts": [{"shape": "Box", "subMesh": 3}]})", "$.parts[0].subMesh"},
        {R"({"kind": "mesh", "shape": "Box", "sise": 1})", "$.sise"},
        {R"({"kind": "mesh", "shape": )", "$"},
    };
    for (const auto& [text, path] : bad)
    {
        SCOPED_TRACE(text);
        Engine::LoadErrors found;
        EXPECT_FALSE(Engine::MeshFile::Read(text, "Bad.json", found));
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front().path, path);
    }
}

TEST(GltfFileTest, ReadsATriangleIntoTheLeftHandedFrame)
{
    // Embeds the buffer in the document as a data URI, so this read needs no file on disk.
    const std::string text = TriangleGltf("data:application/octet-stream;base64," + Base64(TriangleBuffer()));
    std::string error;
    const Engine::MeshPtr mesh = Engine::GltfFile::Read(Bytes(text), "Triangle.gltf", "assets/Props", error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->Vertices().size(), 3u);
    ASSERT_EQ(mesh->SubMeshCount(), 1);
    const auto& v = mesh->Vertices();
    // The node's translation applies, then x is mirrored.
    EXPECT_NEAR(v[1].position.x, -3.0f, 1e-5f);
    // Vertex 0 sits at x = 0, moves to 2 with the node and becomes -2; vertex 1 goes from 1 to 3
    // to -3. Mirroring before the translation would give other numbers.
    EXPECT_NEAR(v[0].position.x, -2.0f, 1e-5f);
    // Still a front face towards its normal under our clockwise rule.
    const auto& i = mesh->Indices();
    // Mirroring x alone turns the triangle over: with the order 0, 1, 2 the edges (-1, 0, 0) and
    // (0, 1, 0) give a product along -z, against the normal. The corners are therefore fetched
    // through the indices, whose order must have been changed to make up for it.
    const glm::vec3 a = v[i[0]].position, b = v[i[1]].position, c = v[i[2]].position;
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), v[0].normal), 0.0f);
    // The base colour factor became the vertex colour.
    EXPECT_EQ(v[0].color, Engine::Color(1, 0, 0, 1).ToRgba8());
}

// The shipped prop: two primitives, two material slots, standing on y = 0.
TEST(GltfFileTest, TheBarrelPropLoadsWithItsTwoSlots)
{
    Engine::World world;
    // VL_SOURCE_DIR has to be a string literal, since it is joined with "/assets" at compile time.
    Engine::Resources resources(world, VL_SOURCE_DIR "/assets");
    // Loading without this call returns a placeholder for a broken glTF, as a later test shows,
    // and a plain null check would not notice that.
    resources.SetStrictAssets(true);
    std::string error;
    // LoadAsset returns an untyped pointer. The static cast is correct only because the TypeId
    // passed in names the same type.
    auto barrel = std::static_pointer_cast<Engine::Mesh>(
        resources.LoadAsset(Engine::TypeId::Of<Engine::Mesh>(), "Props/Barrel.gltf", error));
    ASSERT_TRUE(barrel) << error;
    EXPECT_EQ(barrel->SubMeshCount(), 2);
    EXPECT_NEAR(barrel->LocalBounds().Min().y, 0.0f, 1e-4f);
    EXPECT_NEAR(barrel->LocalBounds().Size().y, 0.95f, 1e-3f);
}

TEST(GltfFileTest, BrokenOrHostileFilesAreRefusedWithTheirName)
{
    AssetFolder folder;
    folder.Write("Props/tri.bin", std::string(reinterpret_cast<const char*>(TriangleBuffer().data()), 80));
    // Lies one level above Props and has the full 80 bytes that the document declares, so size is
    // no reason to refuse it; only its place is.
    folder.Write("secret.bin", std::string(80, 'x'));
    // The link's own name stays inside Props, so comparing path text would accept it. Only
    // following the link shows that it ends outside.
    fs::create_symlink(folder.Root() + "/secret.bin", folder.Root() + "/Props/link.bin");
    const std::string props = folder.Root() + "/Props";
    {
        // The counterpart to the refusals below: a buffer file next to the glTF is accepted, so
        // those cases do not fail merely for using an external file.
        std::string error;
        EXPECT_TRUE(Engine::GltfFile::Read(Bytes(TriangleGltf("tri.bin")), "Neighbour.gltf", props, error))
            << error;
    }
    const std::string whole =
        TriangleGltf("data:application/octet-stream;base64," + Base64(TriangleBuffer()));
    Engine::GltfLimits tiny;
    // One less than the triangle's three vertices, so a valid document trips the limit.
    tiny.maxVertices = 2;
    // A document, the limits to read it under, and a fragment of the error it must cause.
    struct Case
    {
        const char* what;
        std::string text;
        Engine::GltfLimits limits;
        const char* message;
    };
    // Two cases run past the buffer in different ways. In the first, 3 bytes are declared and
    // supplied, but the first view wants 72. In the second, 5 indices of 2 bytes need 10 bytes
    // while their view holds 8. The binary header passes its length of 12 explicitly because it
    // contains zero bytes, at which a plain C string would end.
    const std::vector<Case> cases = {
        {"up and out", TriangleGltf("../secret.bin"), {}, "leaves the glTF's folder"},
        {"absolute", TriangleGltf("/etc/passwd"), {}, "leaves the glTF's folder"},
        {"a link that leads out", TriangleGltf("link.bin"), {}, "leaves the glTF's folder"},
        {"truncated text", whole.substr(0, whole.size() / 2), {}, "not a readable glTF"},
        {"buffer shorter than its views",
         TriangleGltf("data:application/octet-stream;base64," + Base64({1, 2, 3}), 3),
         {},
         "runs past"},
        {"an index list longer than its view",
         TriangleGltf("data:application/octet-stream;base64," + Base64(TriangleBuffer()), 80, 5),
         {},
         "runs past"},
        {"more vertices than allowed", whole, tiny, "more than 2 vertices"},
        {"not glTF at all", "\x89PNG\r\n garbage", {}, "not a readable glTF"},
        {"a binary header that lies",
         std::string("glTF\x02\0\0\0\xff\xff\xff\x7f", 12),
         {},
         "not a readable glTF"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Engine::GltfFile::Read(Bytes(c.text), "Prop.gltf", props, error, c.limits));
        // The name given to Read must appear in the error, since the reader gets only bytes and a
        // folder.
        EXPECT_NE(error.find("Prop.gltf"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    Engine::GltfLimits small;
    // The document itself is valid and far longer than 16 bytes, so the size limit is the only
    // reason to refuse it.
    small.maxFileBytes = 16;
    std::string error;
    EXPECT_FALSE(Engine::GltfFile::Read(Bytes(whole), "Huge.gltf", props, error, small));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

// At run time a broken asset draws in magenta; validation reports it.
TEST(RenderAssetLoadingTest, BrokenAssetsFallBackAtRunTimeAndFailValidation)
{
    AssetFolder folder;
    folder.Write("Textures/Fake.png", "this is not a picture");
    // A PNG header that claims 9000 x 9000 pixels (324 MB decoded).
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x23\x28\0\0\x23\x28\x08\x06\0\0\0\0\0\0\0", 33);
    // The header string is built with an explicit length of 33 because it contains zero bytes. No
    // pixel data follows, so only the claimed size describes the picture.
    folder.Write("Textures/Huge.png", huge);
    folder.Write("Materials/Huge.json",
                 R"({"kind": "material", "shader": "Unlit", "properties": {"_MainTex": "Textures/Huge"}})");
    folder.Write("Materials/Fake.json",
                 R"({"kind": "material", "shader": "Unlit", "properties": {"_MainTex": "Textures/Fake"}})");
    folder.Write("Materials/Broken.json", R"({"kind": "material", "shader": "Nope"})");
    folder.Write("Props/Broken.gltf", R"({"asset": {"version": "2.0"}, "buffers": [)");
    folder.Write("Meshes/Teapot.json", R"({"kind": "mesh", "shape": "Teapot"})");
    folder.Write("Templates/Loud.json", R"({"kind": "template", "root": {"name": "Loud", "components": [
        {"type": "ParticleSystem", "fields": {"rateOverTime": 1e9}}]}})");

    Engine::World world;
    Engine::Resources resources(world, folder.Root());
    std::string error;
    auto material = std::static_pointer_cast<Engine::Material>(
        resources.LoadAsset(Engine::TypeId::Of<Engine::Material>(), "Materials/Fake", error));
    // The material itself is sound and loads; only its texture is replaced. A fault is contained
    // at the level where it occurs.
    ASSERT_TRUE(material);
    EXPECT_TRUE(material->MainTexture()->IsMissing());
    auto hugeMaterial = std::static_pointer_cast<Engine::Material>(
        resources.LoadAsset(Engine::TypeId::Of<Engine::Material>(), "Materials/Huge", error));
    ASSERT_TRUE(hugeMaterial);
    EXPECT_TRUE(hugeMaterial->MainTexture()->IsMissing());
    // Compares pointers: a broken file must yield the one shared placeholder, not merely some
    // material that looks like it.
    EXPECT_EQ(resources.LoadAsset(Engine::TypeId::Of<Engine::Material>(), "Materials/Broken", error),
              Engine::MaterialFile::Missing());
    EXPECT_EQ(resources.LoadAsset(Engine::TypeId::Of<Engine::Mesh>(), "Props/Broken.gltf", error),
              Engine::MeshFile::Missing());
    // A path that names nothing stays an error, as any missing asset.
    EXPECT_FALSE(resources.LoadAsset(Engine::TypeId::Of<Engine::Material>(), "Materials/None", error));
    // A path that climbs out of the assets root gives null, not a placeholder.
    EXPECT_FALSE(resources.LoadAsset(Engine::TypeId::Of<Engine::Mesh>(), "../outside.gltf", error));

    // Runs over the same folder by itself, without using the objects loaded above.
    const Engine::LoadErrors errors = Engine::AssetValidator::Validate(folder.Root(), {});
    // Both fragments must occur in the same error. Searching for them separately would let a
    // message about one file vouch for another.
    const auto reported = [&](const std::string& file, const std::string& words)
    {
        for (const Engine::LoadError& e : errors)
            if (e.Text().find(file) != std::string::npos && e.Text().find(words) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(reported("Materials/Fake", "not an image"));
    EXPECT_TRUE(reported("Materials/Huge", "not an image"));
    EXPECT_TRUE(reported("Materials/Broken", "unknown shader"));
    EXPECT_TRUE(reported("Props/Broken.gltf", "not a readable glTF"));
    EXPECT_TRUE(reported("Meshes/Teapot", "unknown shape \"Teapot\""));
    // The value 1e9 from the template is expected written out in full, together with the field's
    // name.
    EXPECT_TRUE(reported("Templates/Loud", "rateOverTime: 1000000000 is out of range"));
}

TEST(RenderAssetLoadingTest, ATemplatesRenderersAndParticlesWorkAsAuthored)
{
    AssetFolder folder;
    folder.Write("Materials/Red.json",
                 R"({"kind": "material", "shader": "Lit", "properties": {"_Color": [1, 0, 0]}})");
    // Particle timing for the end of the test: 7 at once, 5 more at 0.5 s, no steady rate, and a
    // fixed lifetime of 2 s.
    folder.Write("Templates/Puff.json", R"({"kind": "template", "root": {"name": "Puff", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Primitives/Box"}},
        {"type": "MeshRenderer", "fields": {"materials": ["Materials/Red", "Materials/Red"]}},
        {"type": "ParticleSystem", "fields": {"looping": false, "duration": 1, "rateOverTime": 0,
          "startLifetime": {"min": 2, "max": 2}, "bursts": [{"time": 0, "count": 7}, {"time": 0.5, "count": 5}]}}],
        "children": [{"name": "Badge", "components": [
          {"type": "SpriteRenderer", "fields": {"sprite": "Textures/Dot", "size": [2, 2], "color": [1, 1, 0, 0.5]}}]}]}})");
    Engine::Image dot;
    dot.width = dot.height = 4;
    // 4 by 4 pixels at 4 bytes each make the 64 bytes.
    dot.pixels.assign(64, 255);
    // WritePng is called directly and not through AssetFolder::Write, so the folder has to be made
    // here.
    fs::create_directories(folder.Root() + "/Textures");
    ASSERT_TRUE(dot.WritePng(folder.Root() + "/Textures/Dot.png"));
    Engine::Runtime runtime;
    // Each RunFrame then advances 0.1 s, although the calls below pass zero.
    runtime.GetTime().SetFixedFrameDelta(0.1f);
    Engine::Resources resources(runtime.GetWorld(), folder.Root());
    Engine::LoadErrors errors;
    Engine::Ref<Engine::GameObject> original = resources.Template("Templates/Puff", errors);
    ASSERT_TRUE(original.IsValid()) << errors.front().Text();
    // The template's original is copied into the world; the checks below look at the copy.
    Engine::GameObject* puff = runtime.GetWorld().Instantiate(*original);
    auto* renderer = puff->GetComponent<Engine::MeshRenderer>();
    ASSERT_EQ(renderer->SharedMaterials().size(), 2u);
    // One file, one shared material.
    EXPECT_EQ(renderer->SharedMaterials()[0], renderer->SharedMaterials()[1]);
    EXPECT_FLOAT_EQ(renderer->SharedMaterial()->GetColor().g, 0.0f);
    EXPECT_TRUE(puff->GetComponent<Engine::MeshFilter>()->SharedMesh());

    // The sprite sits on the child object Badge, so finding it also shows that children are
    // instantiated with their parent.
    auto* badge = puff->GetComponentInChildren<Engine::SpriteRenderer>();
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(badge->sprite);
    EXPECT_EQ(badge->sprite->Width(), 4);
    EXPECT_FLOAT_EQ(badge->color.a, 0.5f);
    EXPECT_EQ(badge->size, glm::vec2(2.0f));

    auto* particles = puff->GetComponent<Engine::ParticleSystem>();
    // Holds before the first frame and without a call to Play().
    EXPECT_TRUE(particles->IsPlaying());
    runtime.RunFrame(0.0f);
    EXPECT_EQ(particles->ParticleCount(), 7u);
    for (int i = 0; i < 6; ++i)
        runtime.RunFrame(0.0f);
    // Seven frames make 0.7 s: past the second burst at 0.5 s and well short of the 2 s lifetime,
    // so 7 + 5 = 12 with none lost.
    EXPECT_EQ(particles->ParticleCount(), 12u);
}

} // namespace
