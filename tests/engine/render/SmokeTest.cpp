/*
 * Draws one red box through a real renderer and looks at the pixels that come back. A hidden
 * window supplies the GL context, the renderer is made for that window, and a draw list with a
 * single mesh goes through one frame. The pixels are read after Render and before EndFrame.
 */
#include "engine/platform/Window.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

TEST(Smoke, DrawsABox)
{
    Engine::WindowSettings settings;
    settings.hidden = true;
    auto window = Engine::Window::Create(settings);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->HasGlContext()) << window->VideoDriver();
    auto renderer = Engine::CreateRenderer(window.get());
    // The null renderer draws nothing, so falling back to it would make the pixel check pointless.
    ASSERT_FALSE(renderer->IsNull());
    auto mesh = Engine::Primitives::Box();
    Engine::Material material("Red");
    material.SetColor(Engine::Color(1, 0, 0));
    Engine::DrawList list;
    Engine::MeshDraw draw;
    draw.mesh = mesh.get();
    draw.material = &material;
    draw.localToWorld = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 5));
    // The bounds are in world space, so they have to go through the same matrix as the mesh.
    draw.worldBounds = mesh->LocalBounds().Transformed(draw.localToWorld);
    list.meshes.push_back(draw);
    Engine::CameraView camera;
    renderer->BeginFrame();
    renderer->Render(list, camera);
    Engine::Image image = renderer->ReadPixels();
    renderer->EndFrame();
    ASSERT_EQ(image.width, 540);
    Engine::Color center = image.PixelAt(270, 480);
    Engine::Color corner = image.PixelAt(5, 5);
    printf("%s center %f %f %f corner %f %f %f\n", renderer->Description().c_str(), center.r, center.g,
           center.b, corner.r, corner.g, corner.b);
    // 270 is half of the 540 wide image. The corner is only printed, not checked.
    EXPECT_GT(center.r, 0.3f);
}
