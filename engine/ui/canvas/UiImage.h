#pragma once

#include "engine/scene/AssetRef.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/Sprite.h"

namespace Engine
{

enum class EImageType
{
    Simple,
    Sliced,
    Filled,
};

enum class EFillMethod
{
    Horizontal,
    Vertical,
    Radial360,
};

// Fill origins: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
// Radial360 0 bottom / 1 right / 2 top / 3 left.
enum class EFillOrigin
{
    Bottom = 0,
    Right = 1,
    Top = 2,
    Left = 3,
};

template <>
struct EnumTraits<EImageType>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"Simple", "Sliced", "Filled"};
        return {names, 3};
    }
};

template <>
struct EnumTraits<EFillMethod>
{
    static EnumNames Names()
    {
        static const char* const names[] = {"Horizontal", "Vertical", "Radial360"};
        return {names, 3};
    }
};

// A sprite (or a plain colour without one) drawn into its rect: stretched,
// nine-sliced by the sprite's border, or filled up to `fillAmount` along a
// direction or round the centre (countdown rings, progress bars). The
// radial fill sweeps equal angles of the rect mapped to a square, so a
// quarter of the amount is always a quarter of the ring.
class UiImage final : public Graphic
{
    VL_COMPONENT(UiImage)
public:
    const Sprite* GetSprite() const { return mSprite.Get(); }
    void SetSprite(SpritePtr sprite, std::string path = {});
    void SetSprite(const Asset<Sprite>& sprite);

    EImageType Type() const { return mType; }
    void SetType(EImageType type);
    EFillMethod FillMethod() const { return mFillMethod; }
    void SetFillMethod(EFillMethod method);
    int FillOrigin() const { return mFillOrigin; }
    void SetFillOrigin(int origin);
    float FillAmount() const { return mFillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool FillClockwise() const { return mFillClockwise; }
    void SetFillClockwise(bool clockwise);
    bool PreserveAspect() const { return mPreserveAspect; }
    void SetPreserveAspect(bool preserve);
    // Sets the rect to the sprite's size in canvas units.
    void SetNativeSize();

    const UiTexture* MainTexture() const override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    void PopulateMesh(UiMesh& mesh, const UiRect& rect, const UiMeshContext& context) override;

private:
    void AddSimple(UiMesh& mesh, const UiRect& rect) const;
    void AddSliced(UiMesh& mesh, const UiRect& rect) const;
    void AddFilled(UiMesh& mesh, const UiRect& rect) const;
    void AddRadial(UiMesh& mesh, const UiRect& rect, const glm::vec2& uvMin, const glm::vec2& uvMax) const;

    Asset<Sprite> mSprite;
    EImageType mType = EImageType::Simple;
    EFillMethod mFillMethod = EFillMethod::Radial360;
    int mFillOrigin = 0;
    float mFillAmount = 1.0f;
    bool mFillClockwise = true;
    bool mPreserveAspect = false;
};

} // namespace Engine
