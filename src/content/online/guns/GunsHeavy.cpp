// The heavy guns: the minigun with its spinning barrels (8) and the rocket launcher with the
// rocket showing in its mouth (10).

#include <cmath>

#include "content/online/guns/MatchGunShapes.h"

namespace MatchGunShapes {

using namespace GunKit;
using namespace Paint;

// Builds two heavy shapes, each with one moving part whose pivot sits on the axis of the still
// pieces round it: the barrel cluster can spin about that line and the rocket can leave along it.
// Still pieces go into the frame, the part is finished and then copied into the list, and the hold
// and effect points are set last in gun space. Both keep the two-handed default.
GunKit::Shape Minigun() {
    GunKit::Shape s;
    Pieces& p = s.frame;
    p.push_back(Box({0.f, 0.075f, 0.06f}, {0.12f, 0.12f, 0.24f}, kGunmetal, Vector3::zero, Finish::Metal));  // housing
    p.push_back(Box({0.f, 0.075f, 0.06f}, {0.124f, 0.03f, 0.2f}, kPolymer));
    p.push_back(Tube({0.f, 0.075f, -0.1f}, 0.05f, 0.1f, kPolymer));                                        // motor
    p.push_back(Tube({0.f, 0.075f, -0.155f}, 0.035f, 0.02f, kGunmetal));
    p.push_back(Box({0.f, 0.165f, 0.06f}, {0.022f, 0.02f, 0.22f}, kPolymer));                              // carry handle
    // The posts run from y = 0.13 to 0.16, biting 5 mm into both the housing below and the handle
    // above, so the handle never looks afloat.
    for (float z : {-0.03f, 0.15f}) p.push_back(Box({0.f, 0.145f, z}, {0.02f, 0.03f, 0.02f}, kPolymer));
    p.push_back(Box({-0.11f, 0.03f, 0.03f}, {0.09f, 0.13f, 0.17f}, kOlive));                              // ammo box
    p.push_back(Box({-0.11f, 0.1f, 0.03f}, {0.094f, 0.014f, 0.175f}, kOlive));
    p.push_back(Box({-0.155f, 0.03f, 0.03f}, {0.004f, 0.03f, 0.06f}, kWarning));
    // Bridges the 5 mm gap between the ammo box, which ends at x = -0.065, and the housing, which
    // starts at -0.06.
    p.push_back(Box({-0.06f, 0.1f, 0.12f}, {0.04f, 0.03f, 0.05f}, kPolymer, {0.f, 0.f, 20.f}));           // feed chute
    for (int i = 0; i < 5; ++i) {                                                                           // belt
        // Rounds sit 12 mm apart and are 10 mm thick, from x = -0.09 over the box to -0.042 over
        // the housing.
        p.push_back(Tube({-0.09f + 0.012f * static_cast<float>(i), 0.115f, 0.12f}, 0.005f, 0.04f, kBrass, Finish::Metal));
    }
    p.push_back(Box({0.f, -0.035f, -0.012f}, {0.036f, 0.1f, 0.046f}, kPolymer, {10.f, 0.f, 0.f}));         // grip
    p.push_back(Box({0.f, 0.004f, 0.035f}, {0.012f, 0.008f, 0.06f}, kPolymer));
    // The pivot shares the housing's and motor's height of 0.075, so a spin about z stays centred.
    // The cluster reaches from z = 0.1 to 0.6, with its rear 8 cm hidden in the housing.
    Part barrels{"Barrels", {0.f, 0.075f, 0.35f}, Vector3::zero, {}};
    for (int i = 0; i < 6; ++i) {
        const float a = 1.0472f * static_cast<float>(i);
        // Six barrels 60 degrees apart. Each spans 0.025 to 0.043 from the axis, clear of the
        // 0.014 core and inside the 0.048 clamps that appear to hold them.
        barrels.pieces.push_back(Tube({std::cos(a) * 0.034f, std::sin(a) * 0.034f, 0.f}, 0.009f, 0.5f, kSteel));
    }
    barrels.pieces.push_back(Tube({0.f, 0.f, 0.f}, 0.014f, 0.5f, kGunmetal));
    for (float z : {-0.2f, 0.05f, 0.23f}) barrels.pieces.push_back(Tube({0.f, 0.f, z}, 0.048f, 0.022f, kGunmetal));
    s.parts.push_back(barrels);
    // On the spin axis, not in one barrel, so the point holds at any angle of the cluster.
    s.muzzle = {0.f, 0.075f, 0.6f};
    s.eject = {0.065f, 0.05f, 0.08f};
    s.leftHand = {0.f, 0.165f, 0.12f};
    return s;
}

GunKit::Shape RocketLauncher() {
    GunKit::Shape s;
    Pieces& p = s.frame;
    // Tube defaults to the metal finish, so painted surfaces here have to ask for matte.
    p.push_back(Tube({0.f, 0.1f, 0.1f}, 0.055f, 0.86f, kOlive, Finish::Matte));                           // tube
    p.push_back(Tube({0.f, 0.1f, 0.52f}, 0.063f, 0.05f, kPolymer, Finish::Matte));                        // muzzle ring
    p.push_back(Tube({0.f, 0.1f, -0.33f}, 0.066f, 0.07f, kPolymer, Finish::Matte));                       // rear flare
    p.push_back(Tube({0.f, 0.1f, 0.25f}, 0.058f, 0.02f, kWarning, Finish::Matte));
    p.push_back(Box({-0.066f, 0.15f, 0.12f}, {0.03f, 0.05f, 0.09f}, kPolymer));                           // sight box
    p.push_back(Box({-0.066f, 0.155f, 0.075f}, {0.016f, 0.018f, 0.004f}, kLens));
    p.push_back(Box({-0.058f, 0.18f, 0.3f}, {0.006f, 0.03f, 0.006f}, kPolymer));                          // front post
    p.push_back(Box({0.f, 0.035f, -0.08f}, {0.06f, 0.03f, 0.17f}, kPolymer));                             // shoulder pad
    p.push_back(Box({0.f, -0.03f, 0.f}, {0.035f, 0.1f, 0.046f}, kPolymer, {10.f, 0.f, 0.f}));             // grip
    p.push_back(Box({0.f, 0.01f, 0.05f}, {0.012f, 0.008f, 0.06f}, kPolymer));
    p.push_back(Box({0.f, 0.005f, 0.26f}, {0.03f, 0.09f, 0.036f}, kPolymer, {-8.f, 0.f, 0.f}));           // front grip
    // The rocket shows in the mouth while one is loaded; its pivot is where it leaves.
    Part rocket{"Rocket", {0.f, 0.1f, 0.56f}, Vector3::zero, {}};
    // From z = 0.47 to 0.57 in gun space and 1 cm thinner in radius than the launcher's tube, so
    // most of the body hides inside the mouth.
    rocket.pieces.push_back(Tube({0.f, 0.f, -0.04f}, 0.045f, 0.1f, kOlive, Finish::Matte));
    // A warhead fatter than the tube, so it shows past the mouth from behind.
    rocket.pieces.push_back(Ball({0.f, 0.f, 0.06f}, {0.15f, 0.15f, 0.2f}, Color(0.4f, 0.43f, 0.36f, 1.f)));
    // Written out by hand because no helper makes a cone. A cone stands along y, so its length is
    // the middle scale value, and the 90 degree turn about x points it forward.
    rocket.pieces.push_back({PrimitiveType::Cone, {0.f, 0.f, 0.2f}, {0.085f, 0.14f, 0.085f}, {90.f, 0.f, 0.f},
                             Color(0.4f, 0.43f, 0.36f, 1.f), Finish::Matte});
    // At this z the warhead's radius is about 0.069, so a band of 0.072 stands roughly 3 mm proud
    // of it.
    rocket.pieces.push_back(Tube({0.f, 0.f, 0.02f}, 0.072f, 0.018f, kShellRed, Finish::Matte));
    rocket.pieces.push_back(Tube({0.f, 0.f, 0.28f}, 0.007f, 0.03f, kSteel));
    s.parts.push_back(rocket);
    s.muzzle = {0.f, 0.1f, 0.57f};
    s.eject = {0.f, 0.1f, -0.37f};  // the back blast
    s.leftHand = {0.f, -0.01f, 0.26f};
    return s;
}

}  // namespace MatchGunShapes
