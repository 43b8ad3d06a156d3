// The thrown items: the frag grenade (2) and the boogie bomb, a mirror ball with a fuse (14).
// The whole item is the "Item" part: it is what the hand holds and where the throw leaves.

#include <cmath>

#include "content/online/guns/MatchGunShapes.h"

namespace MatchGunShapes {

using namespace GunKit;
using namespace Paint;

namespace {
constexpr Vector3 kHeld{0.f, 0.035f, 0.055f};  // the item in the palm, in the hand's space
}

GunKit::Shape Grenade() {
    GunKit::Shape s;
    Part item{"Item", kHeld, Vector3::zero, {}};
    item.pieces.push_back(Ball({0.f, 0.f, 0.f}, {0.062f, 0.074f, 0.062f}, kOlive));
    for (float y : {-0.018f, 0.f, 0.018f}) {
        item.pieces.push_back(Tube({0.f, y, 0.f}, 0.0315f, 0.004f, Color(0.24f, 0.27f, 0.15f, 1.f), Finish::Matte, {-90.f, 0.f, 0.f}));
    }
    item.pieces.push_back(Tube({0.f, 0.042f, 0.f}, 0.013f, 0.022f, kGunmetal, Finish::Metal, {-90.f, 0.f, 0.f}));  // fuse
    item.pieces.push_back(Box({0.f, 0.03f, -0.024f}, {0.014f, 0.055f, 0.006f}, kGunmetal, {-18.f, 0.f, 0.f}, Finish::Metal));  // spoon
    item.pieces.push_back(Tube({0.018f, 0.05f, 0.f}, 0.012f, 0.003f, kSteel, Finish::Metal, {0.f, 90.f, 0.f}));  // ring
    item.pieces.push_back(Box({0.f, 0.f, 0.031f}, {0.012f, 0.012f, 0.003f}, kWarning));
    s.parts.push_back(item);
    s.muzzle = kHeld;
    s.eject = kHeld;
    s.twoHanded = false;
    return s;
}

GunKit::Shape BoogieBomb() {
    GunKit::Shape s;
    Part item{"Item", kHeld, Vector3::zero, {}};
    item.pieces.push_back(Ball({0.f, 0.f, 0.f}, {0.074f, 0.074f, 0.074f}, Color(0.82f, 0.84f, 0.9f, 1.f), Finish::Metal));
    // Mirror tiles in party colours round the ball.
    const Color tiles[] = {Color(1.f, 0.3f, 0.75f, 1.f), Color(0.3f, 0.9f, 1.f, 1.f), Color(1.f, 0.9f, 0.25f, 1.f),
                           Color(0.55f, 0.35f, 1.f, 1.f)};
    int n = 0;
    for (int ring = -1; ring <= 1; ++ring) {
        const float lat = 0.5f * static_cast<float>(ring);
        for (int i = 0; i < 8; ++i) {
            const float lon = 0.785f * static_cast<float>(i) + 0.39f * static_cast<float>(ring);
            const Vector3 dir(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
            const float yaw = std::atan2(dir.x, dir.z) * 57.2958f, pitch = -std::asin(dir.y) * 57.2958f;
            item.pieces.push_back(Box(dir * 0.036f, {0.016f, 0.016f, 0.004f}, tiles[n++ % 4], {pitch, yaw, 0.f}, Finish::Metal));
        }
    }
    item.pieces.push_back(Tube({0.f, 0.04f, 0.f}, 0.014f, 0.016f, Color(1.f, 0.3f, 0.75f, 1.f), Finish::Matte, {-90.f, 0.f, 0.f}));
    item.pieces.push_back(Limb({0.f, 0.048f, 0.f}, {0.012f, 0.066f, 0.006f}, 0.003f, kRubber, Finish::Matte));  // fuse
    item.pieces.push_back(Ball({0.012f, 0.068f, 0.006f}, {0.01f, 0.01f, 0.01f}, kWarning));
    s.parts.push_back(item);
    s.muzzle = kHeld;
    s.eject = kHeld;
    s.twoHanded = false;
    return s;
}

}  // namespace MatchGunShapes
