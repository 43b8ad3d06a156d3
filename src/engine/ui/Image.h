#pragma once

// Draws a sprite (or a plain rectangle without one) in its rectangle: stretched, sliced
// into nine parts around the sprite's border, tiled, or filled part way (health bars
// horizontally, escape timers as a ring). fillAmount is read every frame, 0..1.

#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Graphic.h"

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

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;   // Simple and Filled keep the sprite's shape, centred
    bool fillCenter = true;        // Sliced and Tiled: draw the middle part
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.f;
    bool fillClockwise = true;
    int fillOrigin = 0;
    // Scales the sprite's pixels per unit: 2 draws its border half as wide.
    float pixelsPerUnitMultiplier = 1.f;

    // Sizes the rectangle to the sprite's pixels at the canvas's reference scale.
    void SetNativeSize();

    static void Declare(Declarations<Image>& d);  // graphic's, "fillAmount"

    void PopulateMesh(UIMesh& mesh) const override;
    std::uint64_t KeptMeshVersion() const override;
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
    // The inputs of the last mesh made and the number naming it; a copy starts without one.
    struct KeptMesh {
        KeptMesh() = default;
        KeptMesh(const KeptMesh&) {}
        KeptMesh& operator=(const KeptMesh&) { valid = false; return *this; }
        bool valid = false;
        MeshInputs inputs{};
        std::uint64_t version = 0;
    };
    mutable KeptMesh kept_;

    float UnitsPerSpritePixel() const;
    Rect DrawingRect() const;
    void AddSimple(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const;
    void AddSliced(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const;
    void AddTiled(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const;
    void AddFilled(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const;
};
