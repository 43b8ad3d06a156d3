#pragma once

// Draws a sprite (or a plain rectangle without one) in its rectangle: stretched, sliced
// into nine parts around the sprite's border, tiled, or filled part way (health bars
// horizontally, escape timers as a ring; fillAmount 0..1).

#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeptMeshVersions.h"

class Sprite;

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values by method.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    // Each setter that changes a value counts in version(); the same value again does not.
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    Type type() const { return imageType_; }
    void SetType(Type t);
    // Simple and Filled keep the sprite's shape, centred.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on);
    // Sliced and Tiled: draw the middle part.
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool on);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    // Scales the sprite's pixels per unit: 2 draws its border half as wide.
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m);

    // Sizes the rectangle to the sprite's pixels at the canvas's reference scale.
    void SetNativeSize();

    static void Declare(Declarations<Image>& d);  // graphic's, "fillAmount"

    void PopulateMesh(UIMesh& mesh) const override;
    std::uint64_t KeptMeshVersion() const override;
    bool KeptMeshNamesTexture() const override { return true; }
    const std::shared_ptr<Texture2D>& mainTexture() const override;

private:
    // Everything the quads are made from, worked out as PopulateMesh works it out: while
    // these hold to the bit, the quads are the same ones (an idle HUD's bars and icons).
    struct MeshInputs {
        const Sprite* sprite;
        Rect spriteRect;
        Vector4 border;
        Rect uv;
        Rect drawingRect;
        Color color;
        float unitsPerSpritePixel;
        float fillAmount;
        std::int32_t type, fillMethod, fillOrigin;
        std::uint8_t preserveAspect, fillCenter, fillClockwise, unused;
    };
    MeshInputs Inputs() const;
    // The counts that say the inputs still hold without working them out: this graphic's
    // and its sprite's versions, the rectangles' shapes, the hierarchy and (with a sprite)
    // the root canvas's reference pixels per unit, as bits.
    struct Stamp {
        std::uint64_t graphic = 0, sprite = 0, shapes = 0, hierarchy = 0;
        std::uint32_t referencePixelsPerUnit = 0;
        std::uint32_t unused = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp TakeStamp() const;
    // TakeStamp() == kept_.stamp, told field by field, the cheapest first.
    bool StampHolds() const;
    std::uint32_t ReferencePixelsPerUnitBits() const;
    // The inputs of the last mesh made, the stamp they were last seen whole under and the
    // number naming the mesh; a copy starts without one.
    struct KeptMesh : KeptMeshOf<MeshInputs> {
        Stamp stamp;
    };
    mutable KeptMesh kept_;

    std::shared_ptr<Sprite> sprite_;
    Type imageType_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.f;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    float pixelsPerUnitMultiplier_ = 1.f;

    float UnitsPerSpritePixel() const;
    Rect DrawingRect() const;
    void AddSimple(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const;
    void AddSliced(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const;
    void AddTiled(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const;
    void AddFilled(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const;
};
