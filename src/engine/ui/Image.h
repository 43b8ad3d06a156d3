#pragma once

// Draws a sprite (or a plain rectangle without one) in its rectangle: stretched, sliced
// into nine parts around the sprite's border, tiled, or filled part way (health bars
// horizontally, escape timers as a ring). fillAmount is read every frame, 0..1.

#include <memory>

#include "engine/math/Rect.h"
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
    std::shared_ptr<Texture2D> mainTexture() const override;

private:
    float UnitsPerSpritePixel() const;
    Rect DrawingRect() const;
    void AddSimple(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const;
    void AddSliced(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const;
    void AddTiled(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const;
    void AddFilled(UIMesh& mesh, const Rect& r, const Rect& uv, const Color& c) const;
};
