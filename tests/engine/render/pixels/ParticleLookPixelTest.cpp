// The default look of particles: a soft round spot, not a square.

#include "tests/engine/render/pixels/PixelFixture.h"

#include "engine/render/ParticleSystem.h"

namespace
{

using ParticleLookPixelTest = TestSupport::PixelFixture;

TEST_F(ParticleLookPixelTest, AnUntexturedParticleIsARoundSpot)
{
    Engine::Transform& eye = scene.camera->GetTransform();
    const glm::vec3 at = eye.Position() + eye.Forward() * 4.0f;
    const glm::vec3 right = eye.Right();
    const glm::vec3 up = eye.Up();
    // Where the square's corner would be, and the centre.
    const glm::vec3 corner = at + (right + up) * 0.9f;
    Frames(2);
    const Engine::Color cornerBefore = At(corner);

    Engine::ParticleSettings settings;
    settings.looping = false;
    settings.rateOverTime = 0.0f;
    settings.bursts = {{0.0f, 1, 1, 0.01f}};
    settings.shape = Engine::EParticleShape::Point;
    settings.startSpeed = 0.0f;
    settings.startLifetime = 100.0f;
    settings.startSize = 2.0f;
    settings.startColor = Engine::Color(1.0f, 0.0f, 1.0f, 1.0f);
    Engine::GameObject& object = runtime->GetWorld().CreateObject("Puff");
    object.GetTransform().SetPosition(at);
    object.AddComponent<Engine::ParticleSystem>(settings);
    Frames(2);

    const Engine::Color centre = At(at);
    EXPECT_GT(centre.r, 0.8f);
    EXPECT_GT(centre.b, 0.8f);
    EXPECT_LT(centre.g, 0.3f);
    // The quad's corner stays as it was: the spot fades out inside the quad.
    const Engine::Color cornerAfter = At(corner);
    EXPECT_NEAR(cornerAfter.r, cornerBefore.r, 0.05f);
    EXPECT_NEAR(cornerAfter.g, cornerBefore.g, 0.05f);
    EXPECT_NEAR(cornerAfter.b, cornerBefore.b, 0.05f);
}

} // namespace
