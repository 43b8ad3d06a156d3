#pragma once

// A small software canvas for the game's drawn pictures (loading screens, menu art): soft
// shapes blended over each other, then handed to the renderer as a texture. y grows upwards,
// as in textures.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class Texture2D;

class Painter {
public:
    Painter(int width, int height, Color fill = Color(0, 0, 0, 0));

    int width() const { return w_; }
    int height() const { return h_; }

    Color Get(int x, int y) const;
    // Blends `c` over the pixel by c.a * coverage.
    void Blend(int x, int y, Color c, float coverage = 1.f);

    // Top-to-bottom gradient through the given stops (0 at the bottom, 1 at the top).
    void VerticalGradient(const std::vector<std::pair<float, Color>>& stops);
    void FillRect(float x0, float y0, float x1, float y1, Color c);
    // A disc with a soft edge `soft` pixels wide.
    void FillCircle(Vector2 centre, float radius, Color c, float soft = 1.f);
    // A radial glow fading to nothing at `radius`.
    void Glow(Vector2 centre, float radius, Color c);
    // A convex or concave polygon (even-odd), anti-aliased by 4x4 supersampling.
    void FillPolygon(const std::vector<Vector2>& points, Color c);
    // A capsule from a to b.
    void FillCapsule(Vector2 a, Vector2 b, float radius, Color c);
    // Any shape given as a coverage function (0..1 per pixel), over the box.
    void FillShape(int x0, int y0, int x1, int y1, const std::function<float(float x, float y)>& coverage,
                   Color c);

    // One line of the game's bold font, centred across the picture, its baseline `y` pixels
    // from the top; `px` is the font size. Nothing is drawn without a font.
    void CentredLine(const std::string& line, float px, float y, Color c);

    std::shared_ptr<Texture2D> ToTexture() const;

private:
    int w_, h_;
    std::vector<Color> px_;
};
