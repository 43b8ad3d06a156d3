#pragma once

// Sprites drawn from shapes at start-up, white with soft (anti-aliased) edges so an Image's
// colour tints them: rounded panels (sliced, so one sprite serves every panel size), circles
// and rings (radial fills), stars, crosshairs, arrows and other small icons. Made once per
// engine context and shared: asking again for the same shape returns the same sprite.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/math/Vector2.h"

class Sprite;

class SpriteFactory {
public:
    static SpriteFactory& Get();

    // A rounded rectangle `radius` pixels round, sliced at its corners. `outline` > 0 draws
    // only a frame that many pixels wide.
    std::shared_ptr<Sprite> RoundedRect(int radius, int outline = 0);
    // A rectangle rounded on its top corners only (tab headers).
    std::shared_ptr<Sprite> RoundedTop(int radius);
    std::shared_ptr<Sprite> Circle(int diameter);
    // A ring `thickness` pixels wide (timers, the minimap frame).
    std::shared_ptr<Sprite> Ring(int diameter, int thickness);
    // A star with `points` tips; innerRatio is the inner radius over the outer one.
    std::shared_ptr<Sprite> Star(int size, int points = 5, float innerRatio = 0.45f);
    // A cross of four bars with a gap in the middle and a centre dot.
    std::shared_ptr<Sprite> Crosshair(int size, int thickness, int gap, bool dot = true);
    // A triangle pointing up (arrows, the map's player marker when turned).
    std::shared_ptr<Sprite> Triangle(int size);
    // A horizontal gradient strip from transparent to white and back (highlights, shine).
    std::shared_ptr<Sprite> SoftGlow(int size);
    // A shape from a coverage function over -1..1 in x and y (y up), 4x4 supersampled.
    std::shared_ptr<Sprite> FromCoverage(const std::string& key, int width, int height,
                                         const std::function<bool(Vector2)>& inside);

private:
    using Coverage = std::function<float(int x, int y)>;  // alpha 0..1 of a pixel
    std::shared_ptr<Sprite> Make(const std::string& key, int width, int height,
                                 const Coverage& alpha, int border);

    std::map<std::string, std::shared_ptr<Sprite>> made_;
};
