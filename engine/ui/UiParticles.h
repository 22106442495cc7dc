#pragma once

#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Ref.h"
#include "engine/ui/canvas/Graphic.h"

#include <cstdint>

namespace Engine
{

class ParticleSystem;
class Texture;

// Draws the ParticleSystem on the same object as part of the interface: in
// its canvas's order among the elements (a burst on a button shows above
// the images drawn before it), in the rect's units (canvas units: speeds
// and sizes are authored in them), alpha blended with the particles'
// colours and the system material's main texture (the soft round spot when
// it has none). The scene's cameras then leave that system out. Does not
// take touches.
class UiParticles final : public Graphic
{
    VL_COMPONENT(UiParticles)
public:
    static constexpr ETick cTicks = ETick::LateUpdate;
    static constexpr bool cDisallowMultiple = true;

    UiParticles();

    const UiTexture* MainTexture() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // After the systems simulated in Update: this frame's particles.
    void LateUpdate() override;
    void PopulateMesh(UiMesh& mesh, const UiRect& rect, const UiMeshContext& context) override;

private:
    ParticleSystem* System() const;

    RuntimeOnly<bool> mHadParticles;
    // The system's texture as the interface draws it, converted once.
    mutable RuntimeOnly<std::uint64_t> mTextureId;
    mutable RuntimeOnly<UiTexturePtr> mTexture;
};

} // namespace Engine
