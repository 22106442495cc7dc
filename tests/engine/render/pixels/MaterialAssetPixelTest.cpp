// Material files drawn by the GL renderer: each property a file sets must
// reach its shader (colour, emission, texture).

#include "tests/engine/render/pixels/PixelFixture.h"

#include "engine/content/Resources.h"
#include "engine/core/TypeId.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderAssets.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Each material is written to disk as JSON, loaded through Resources and drawn on a box, so a test
// covers the whole way from the file to the pixel.
class MaterialAssetPixelTest : public TestSupport::PixelFixture
{
protected:
    void SetUp() override
    {
        PixelFixture::SetUp();
        // An ASSERT in the base SetUp returns only from the function it stands in, so without this
        // check the code below would go on and dereference a null runtime.
        if (HasFatalFailure())
            return;
        // The process id keeps test processes that run at the same time out of each other's files.
        root = fs::path(::testing::TempDir()) / ("material_asset_pixels_" + std::to_string(::getpid()));
        fs::create_directories(root / "Materials");
        fs::create_directories(root / "Textures");
        resources = std::make_unique<Engine::Resources>(runtime->GetWorld(), root.string());
        // This executable links the engine without --whole-archive.
        Engine::RegisterRenderAssets(*resources);
    }
    void TearDown() override
    {
        // The resources were built on the runtime's world, so they go before the base class
        // destroys the runtime.
        resources.reset();
        PixelFixture::TearDown();
        fs::remove_all(root);
    }

    void WriteMaterial(const std::string& name, const std::string& json)
    {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before Draw loads it.
        std::ofstream(root / "Materials" / (name + ".json")) << json;
    }

    // A box right in front of the camera wearing the material file `name`;
    // the colour of its centre.
    Engine::Color Draw(const std::string& name)
    {
        std::string error;
        // The cast checks nothing at run time; it relies on the Material type id passed to
        // LoadAsset. The name carries no extension, so "Materials/Blue" stands for
        // Materials/Blue.json.
        auto material = std::static_pointer_cast<Engine::Material>(
            resources->LoadAsset(Engine::TypeId::Of<Engine::Material>(), "Materials/" + name, error));
        // ASSERT_TRUE needs a function that returns void, so a failed load is only recorded here,
        // together with the loader's message.
        EXPECT_TRUE(material) << error;
        Engine::Transform& eye = scene.camera->GetTransform();
        const glm::vec3 at = eye.Position() + eye.Forward() * 2.0f;
        Engine::GameObject& box = runtime->GetWorld().CreateObject(name);
        // The box takes the camera's rotation, so one face is square to the view. With its centre
        // 2 units ahead and a half size of 0.5, that face lies 1.5 units from the camera, which is
        // the point sampled below.
        box.GetTransform().SetPositionAndRotation(at, eye.Rotation());
        box.AddComponent<Engine::MeshFilter>(Engine::Primitives::Box(glm::vec3(1.0f)));
        auto* renderer = box.AddComponent<Engine::MeshRenderer>(material);
        // With both shadow flags off, shadows do not enter the colour that is compared.
        renderer->castShadows = false;
        renderer->receiveShadows = false;
        Frames(2);
        const Engine::Color seen = At(at - eye.Forward() * 0.5f);
        // Each call puts its box in the same place, so this one has to go before the next material
        // is drawn. The colour was already taken from the read-back frame.
        runtime->GetWorld().Destroy(box);
        return seen;
    }

    fs::path root;
    std::unique_ptr<Engine::Resources> resources;
};

TEST_F(MaterialAssetPixelTest, ColourEmissionAndTextureFromTheFileReachTheShader)
{
    WriteMaterial("Blue",
                  R"({"kind": "material", "shader": "Unlit", "properties": {"_Color": [0.2, 0.4, 0.8]}})");
    // Unlit leaves the scene's light out of the result, so the file's numbers can be compared with
    // the pixel directly.
    const Engine::Color blue = Draw("Blue");
    EXPECT_NEAR(blue.r, 0.2f, 0.05f);
    EXPECT_NEAR(blue.g, 0.4f, 0.05f);
    EXPECT_NEAR(blue.b, 0.8f, 0.05f);

    // Lit but black: only the emission shows.
    WriteMaterial("Glow", R"({"kind": "material", "shader": "Lit",
        "properties": {"_Color": [0, 0, 0], "_EmissionColor": [0, 0.9, 0]}})");
    const Engine::Color glow = Draw("Glow");
    EXPECT_LT(glow.r, 0.1f);
    EXPECT_NEAR(glow.g, 0.9f, 0.08f);
    EXPECT_LT(glow.b, 0.1f);

    Engine::Image red;
    red.width = red.height = 2;
    // Four pixels of four bytes each make the 16 bytes; the loop then visits (0,0), (1,0), (0,1)
    // and (1,1).
    red.pixels.assign(16, 0);
    for (int i = 0; i < 4; ++i)
        red.SetPixel(i % 2, i / 2, Engine::Color(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(red.WritePng((root / "Textures" / "Red.png").string()));
    // The texture is named relative to the resource root and without its .png extension.
    WriteMaterial("Textured",
                  R"({"kind": "material", "shader": "Unlit", "properties": {"_MainTex": "Textures/Red"}})");
    const Engine::Color textured = Draw("Textured");
    EXPECT_GT(textured.r, 0.9f);
    EXPECT_LT(textured.g, 0.1f);

    // A file the shader cannot use still draws, in magenta.
    WriteMaterial("Wrong", R"({"kind": "material", "shader": "Unlit", "properties": {"_Color": "red"}})");
    // The colour is a string where the Blue file has an array. Draw still expects a material back,
    // so the bad value must not make the load itself fail.
    const Engine::Color wrong = Draw("Wrong");
    EXPECT_GT(wrong.r, 0.9f);
    EXPECT_LT(wrong.g, 0.1f);
    EXPECT_GT(wrong.b, 0.9f);
}

} // namespace
