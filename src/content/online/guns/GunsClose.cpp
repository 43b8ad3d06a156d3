// The close-range guns: the slap's open hand (0), the double-barrel shotgun (5), the pistol (6,
// the default secondary), the suppressed SMG (7), the revolver (9) and the pump shotgun (12).

#include <cmath>

#include "content/online/guns/MatchGunShapes.h"

namespace MatchGunShapes {

using namespace GunKit;
using namespace Paint;

// Builds six close-range shapes, each returned by value from a function that takes no input and
// shares no state with the others. Still pieces go into the frame through the reference p, so they
// land in the shape being returned. Moving parts are filled as locals around their own pivot and
// then copied into the parts list. The muzzle, eject and left-hand points are typed by hand in gun
// space, so moving a piece means moving the matching point too.
GunKit::Shape OpenHand() {
    // Nothing but the hand itself: the arms draw it open, the HUD picture is its outline.
    GunKit::Shape s;
    Pieces& p = s.frame;
    p.push_back(Box({0.f, 0.f, 0.03f}, {0.022f, 0.085f, 0.09f}, kSkin, {0.f, 0.f, 0.f}, Finish::Skin));
    // The four fingers step down 2 cm at a time, y = 0.03, 0.01, -0.01, -0.03, and each is 8 mm
    // shorter than the one above, with tips from z = 0.14 to 0.116. They start at z = 0.07, just
    // inside the palm's front face at 0.075, so no gap shows at the knuckles.
    for (int i = 0; i < 4; ++i) {
        const float y = 0.03f - 0.02f * static_cast<float>(i);
        p.push_back(Limb({0.f, y, 0.07f}, {0.f, y + 0.004f, 0.14f - 0.008f * static_cast<float>(i)}, 0.0095f, kSkin));
    }
    p.push_back(Limb({0.f, -0.04f, 0.02f}, {0.f, -0.055f, 0.07f}, 0.011f, kSkin));
    // Level with the tip of the longest finger, i = 0.
    s.muzzle = {0.f, 0.f, 0.14f};
    s.eject = {0.f, 0.f, 0.f};
    s.twoHanded = false;
    return s;
}

GunKit::Shape DoubleBarrel() {
    GunKit::Shape s;
    Pieces& p = s.frame;
    p.push_back(Box({0.f, 0.045f, 0.04f}, {0.046f, 0.06f, 0.1f}, kSteel, Vector3::zero, Finish::Metal));  // action
    // Half a millimetre wider than the action on each side, so this inlay shows instead of sharing
    // a face with the box behind it.
    p.push_back(Box({0.f, 0.045f, 0.04f}, {0.047f, 0.03f, 0.06f}, kGunmetal, Vector3::zero, Finish::Metal));
    p.push_back(Box({0.f, -0.005f, -0.03f}, {0.034f, 0.065f, 0.09f}, kDarkWood, {28.f, 0.f, 0.f}));      // wrist
    p.push_back(Box({0.f, 0.015f, -0.19f}, {0.04f, 0.075f, 0.28f}, kWood, {-10.f, 0.f, 0.f}));            // stock
    p.push_back(Box({0.f, -0.012f, -0.33f}, {0.042f, 0.12f, 0.018f}, kRubber, {-10.f, 0.f, 0.f}));
    p.push_back(Box({0.f, 0.003f, 0.035f}, {0.01f, 0.008f, 0.06f}, kSteel, Vector3::zero, Finish::Metal));
    p.push_back(Box({0.f, 0.012f, 0.03f}, {0.006f, 0.022f, 0.006f}, kSteel, {20.f, 0.f, 0.f}, Finish::Metal));
    p.push_back(Box({0.f, 0.082f, -0.005f}, {0.012f, 0.012f, 0.02f}, kSteel, {-25.f, 0.f, 0.f}, Finish::Metal));  // lever
    // The barrels and fore-end swing down on the hinge to load.
    Part brk{"Break", {0.f, 0.04f, 0.09f}, Vector3::zero, {}};
    // Piece positions are relative to the pivot at z = 0.09, the action's front face. Centred at
    // 0.28 and 0.56 long, the barrels run from local z = 0 to 0.56, so turning the part swings
    // them from their breech end. In gun space they end at z = 0.65, at height 0.04 + 0.02 = 0.06.
    for (float x : {-0.014f, 0.014f}) brk.pieces.push_back(Tube({x, 0.02f, 0.28f}, 0.0135f, 0.56f, kBlued));
    // The ribs above and below close the 1 mm slit left between the barrels, whose centres are 28
    // mm apart with a radius of 13.5 mm each.
    brk.pieces.push_back(Box({0.f, 0.035f, 0.28f}, {0.01f, 0.006f, 0.56f}, kBlued, Vector3::zero, Finish::Metal));
    brk.pieces.push_back(Box({0.f, 0.006f, 0.28f}, {0.02f, 0.01f, 0.56f}, kBlued, Vector3::zero, Finish::Metal));
    brk.pieces.push_back(Box({0.f, -0.005f, 0.15f}, {0.046f, 0.034f, 0.2f}, kWood));                       // fore-end
    brk.pieces.push_back(Ball({0.f, 0.04f, 0.555f}, {0.006f, 0.006f, 0.006f}, kBrass, Finish::Metal));    // bead
    // The list takes a copy, so every piece has to be in the part before this line; later pushes
    // to the local would not reach the shape.
    s.parts.push_back(brk);
    s.muzzle = {0.f, 0.06f, 0.66f};
    // Just ahead of the hinge, where the breech ends of the barrels sit.
    s.eject = {0.f, 0.07f, 0.1f};
    s.leftHand = {0.f, 0.022f, 0.25f};
    return s;
}

GunKit::Shape Pistol() {
    GunKit::Shape s;
    Pieces& p = s.frame;
    p.push_back(Box({0.f, 0.03f, 0.05f}, {0.028f, 0.022f, 0.165f}, kPolymer));                            // frame
    p.push_back(Box({0.f, 0.017f, 0.1f}, {0.022f, 0.008f, 0.05f}, kPolymer));                             // rail
    p.push_back(Box({0.f, -0.035f, -0.005f}, {0.03f, 0.1f, 0.046f}, kPolymer, {18.f, 0.f, 0.f}));          // grip
    for (int i = 0; i < 4; ++i) {
        p.push_back(Box({0.f, -0.005f - 0.02f * static_cast<float>(i), -0.032f + 0.006f * static_cast<float>(i)},
                        {0.031f, 0.006f, 0.004f}, kGunmetal, {18.f, 0.f, 0.f}));
    }
    p.push_back(Box({0.f, 0.004f, 0.038f}, {0.009f, 0.008f, 0.05f}, kPolymer));
    p.push_back(Box({0.f, 0.012f, 0.03f}, {0.006f, 0.02f, 0.006f}, kGunmetal, {15.f, 0.f, 0.f}, Finish::Metal));
    // The pivot is the middle of the slide, so its pieces are laid out evenly round zero and
    // moving the part along z carries sights, port and bore together.
    Part slide{"Slide", {0.f, 0.056f, 0.05f}, Vector3::zero, {}};
    slide.pieces.push_back(Box({0.f, 0.f, 0.f}, {0.03f, 0.031f, 0.19f}, kGunmetal, Vector3::zero, Finish::Metal));
    slide.pieces.push_back(Box({0.f, 0.02f, -0.085f}, {0.02f, 0.01f, 0.012f}, kPolymer));                // rear sight
    slide.pieces.push_back(Box({0.f, 0.02f, 0.085f}, {0.006f, 0.01f, 0.008f}, kPolymer));                // front sight
    // Grip ridges at local z = -0.08, -0.072, -0.064 and -0.056, each 3 mm thick with 5 mm
    // between. They are 2 mm wider than the slide, so they stand 1 mm out on both sides.
    for (int i = 0; i < 4; ++i) {
        slide.pieces.push_back(Box({0.f, 0.f, -0.08f + 0.008f * static_cast<float>(i)}, {0.032f, 0.022f, 0.003f},
                                   kPolymer));
    }
    // Sits on the right face at gun-space z = 0.05 + 0.02 = 0.07, the same z as the eject point,
    // so cases appear to come out of it. Move the two together.
    slide.pieces.push_back(Box({0.0155f, 0.004f, 0.02f}, {0.002f, 0.012f, 0.03f}, kPolymer));            // port
    // A dark disc standing 4 mm out of the slide's front face, which reads as the bore without
    // cutting a hole.
    slide.pieces.push_back(Tube({0.f, 0.f, 0.096f}, 0.006f, 0.006f, kRubber));
    s.parts.push_back(slide);
    // The part itself carries the grip's 18 degree turn, so the plate needs none of its own and a
    // move along the part's local y follows the grip.
    Part mag{"Magazine", {0.f, -0.01f, -0.01f}, {18.f, 0.f, 0.f}, {}};
    mag.pieces.push_back(Box({0.f, -0.072f, 0.f}, {0.032f, 0.012f, 0.05f}, kPolymer));                  // base plate
    s.parts.push_back(mag);
    s.muzzle = {0.f, 0.056f, 0.15f};
    s.eject = {0.02f, 0.062f, 0.07f};
    s.leftHand = {-0.03f, -0.012f, -0.01f};  // wraps the grip hand from the left
    // The left-hand point is still filled in, so a one-handed gun has a hold as well.
    s.twoHanded = false;
    return s;
}

GunKit::Shape Smg() {
    GunKit::Shape s;
    Pieces& p = s.frame;
    p.push_back(Tube({0.f, 0.072f, 0.07f}, 0.024f, 0.27f, kPolymer));                                    // round receiver
    p.push_back(Box({0.f, 0.052f, 0.05f}, {0.04f, 0.04f, 0.16f}, kGunmetal, Vector3::zero, Finish::Metal));
    p.push_back(Box({0.f, 0.058f, 0.24f}, {0.05f, 0.052f, 0.1f}, kPolymer));                             // fat handguard
    p.push_back(Tube({0.f, 0.072f, 0.37f}, 0.021f, 0.17f, kPolymer));                                     // suppressor
    p.push_back(Tube({0.f, 0.072f, 0.456f}, 0.018f, 0.004f, kGunmetal));
    // The quarter turn about y lays the drum's axis across the gun instead of along the barrel.
    p.push_back(Tube({0.f, 0.104f, -0.01f}, 0.011f, 0.03f, kGunmetal, Finish::Metal, {0.f, 90.f, 0.f}));  // rear drum sight
    p.push_back(Box({0.f, 0.108f, 0.2f}, {0.024f, 0.03f, 0.022f}, kGunmetal, Vector3::zero, Finish::Metal));  // front hood
    p.push_back(Box({0.f, 0.004f, 0.24f}, {0.026f, 0.075f, 0.028f}, kPolymer, {-6.f, 0.f, 0.f}));        // foregrip
    // The rods run from z = -0.21 to -0.03, so they end inside the butt plate at the back and
    // inside the round receiver at the front.
    for (float x : {-0.018f, 0.018f}) p.push_back(Tube({x, 0.066f, -0.12f}, 0.005f, 0.18f, kSteel));     // stock rods
    p.push_back(Box({0.f, 0.055f, -0.215f}, {0.056f, 0.085f, 0.016f}, kRubber));
    p.push_back(Box({0.03f, 0.085f, 0.12f}, {0.008f, 0.008f, 0.06f}, kWarning));                         // cocking tube mark
    p.push_back(Box({0.f, -0.035f, -0.012f}, {0.034f, 0.1f, 0.045f}, kPolymer, {14.f, 0.f, 0.f}));
    p.push_back(Box({0.f, 0.002f, 0.035f}, {0.01f, 0.008f, 0.06f}, kPolymer));
    Part mag{"Magazine", {0.f, 0.04f, 0.12f}, Vector3::zero, {}};
    mag.pieces.push_back(Box({0.f, -0.07f, 0.01f}, {0.022f, 0.14f, 0.04f}, kGunmetal, {12.f, 0.f, 0.f}, Finish::Metal));
    mag.pieces.push_back(Box({0.f, -0.14f, 0.026f}, {0.026f, 0.01f, 0.044f}, kPolymer, {12.f, 0.f, 0.f}));
    s.parts.push_back(mag);
    s.muzzle = {0.f, 0.072f, 0.46f};
    s.eject = {0.03f, 0.085f, 0.07f};
    s.leftHand = {0.f, -0.01f, 0.24f};
    return s;
}

GunKit::Shape Revolver() {
    GunKit::Shape s;
    Pieces& p = s.frame;
    p.push_back(Box({0.f, 0.05f, 0.035f}, {0.028f, 0.05f, 0.1f}, kSteel, Vector3::zero, Finish::Metal));  // frame
    p.push_back(Tube({0.f, 0.066f, 0.16f}, 0.0095f, 0.18f, kSteel));                                      // barrel
    p.push_back(Box({0.f, 0.079f, 0.16f}, {0.011f, 0.012f, 0.18f}, kSteel, Vector3::zero, Finish::Metal)); // rib
    p.push_back(Tube({0.f, 0.048f, 0.13f}, 0.0075f, 0.1f, kSteel));                                       // ejector housing
    p.push_back(Box({0.f, 0.09f, 0.24f}, {0.005f, 0.012f, 0.014f}, kSteel, Vector3::zero, Finish::Metal));  // front sight
    p.push_back(Box({0.f, 0.084f, -0.018f}, {0.01f, 0.022f, 0.016f}, kBlued, {-30.f, 0.f, 0.f}, Finish::Metal));  // hammer
    p.push_back(Box({0.f, -0.028f, -0.02f}, {0.03f, 0.09f, 0.046f}, kWood, {22.f, 0.f, 0.f}));            // grip
    p.push_back(Box({0.f, -0.028f, -0.02f}, {0.032f, 0.05f, 0.02f}, kDarkWood, {22.f, 0.f, 0.f}));
    p.push_back(Box({0.f, 0.005f, 0.03f}, {0.009f, 0.008f, 0.05f}, kSteel, Vector3::zero, Finish::Metal));
    p.push_back(Box({0.f, 0.014f, 0.025f}, {0.006f, 0.02f, 0.006f}, kBlued, {20.f, 0.f, 0.f}, Finish::Metal));
    // The pivot lies on the cylinder's own axis, so a turn about z spins it in place without
    // wobble.
    Part cyl{"Cylinder", {0.f, 0.052f, 0.04f}, Vector3::zero, {}};
    cyl.pieces.push_back(Tube({0.f, 0.f, 0.f}, 0.023f, 0.05f, kSteel));
    for (int i = 0; i < 6; ++i) {
        // 1.0472 is 60 degrees in radians, so six steps close the circle; i = 1 lands at x =
        // 0.0105, y = 0.0182. Each chamber reaches 0.021 + 0.005 = 0.026 from the axis, 3 mm
        // beyond the drum, which is what makes them visible from the side. A 60 degree spin brings
        // the pattern back onto itself.
        const float a = 1.0472f * static_cast<float>(i);
        cyl.pieces.push_back(Tube({std::cos(a) * 0.021f, std::sin(a) * 0.021f, 0.f}, 0.005f, 0.046f, kBlued));
    }
    s.parts.push_back(cyl);
    s.muzzle = {0.f, 0.066f, 0.25f};
    s.eject = {0.f, 0.052f, 0.02f};
    s.leftHand = {-0.022f, -0.045f, 0.0f};
    s.twoHanded = false;
    return s;
}

GunKit::Shape PumpShotgun() {
    GunKit::Shape s;
    Pieces& p = s.frame;
    // Colour and finish are separate choices: this dark polymer colour goes into the shiny mesh.
    p.push_back(Box({0.f, 0.056f, 0.05f}, {0.046f, 0.072f, 0.2f}, kPolymer, Vector3::zero, Finish::Metal));  // receiver
    p.push_back(Tube({0.f, 0.076f, 0.41f}, 0.0135f, 0.52f, kGunmetal));                                    // barrel
    p.push_back(Tube({0.f, 0.038f, 0.34f}, 0.0145f, 0.38f, kPolymer));                                     // magazine tube
    p.push_back(Tube({0.f, 0.038f, 0.535f}, 0.017f, 0.02f, kGunmetal));
    p.push_back(Ball({0.f, 0.093f, 0.66f}, {0.007f, 0.007f, 0.007f}, kBrass, Finish::Metal));
    p.push_back(Box({0.f, 0.096f, 0.05f}, {0.03f, 0.012f, 0.14f}, kPolymer, Vector3::zero, Finish::Metal));
    for (int i = 0; i < 4; ++i) {                                                                           // side saddle
        const float z = 0.0f + 0.022f * static_cast<float>(i);
        // Tubes lie along z, so the -90 degree turn about x stands the shells upright on the left
        // side, 22 mm apart. The brass below is half a millimetre fatter and covers the lowest few
        // millimetres of the red.
        p.push_back(Tube({-0.028f, 0.058f, z}, 0.008f, 0.045f, kShellRed, Finish::Matte, {-90.f, 0.f, 0.f}));
        p.push_back(Tube({-0.028f, 0.035f, z}, 0.0085f, 0.01f, kBrass, Finish::Metal, {-90.f, 0.f, 0.f}));
    }
    p.push_back(Box({-0.023f, 0.055f, 0.033f}, {0.004f, 0.05f, 0.1f}, kGunmetal, Vector3::zero, Finish::Metal));
    p.push_back(Box({0.f, -0.035f, -0.012f}, {0.034f, 0.1f, 0.045f}, kPolymer, {16.f, 0.f, 0.f}));
    p.push_back(Box({0.f, 0.002f, 0.035f}, {0.01f, 0.008f, 0.06f}, kPolymer));
    p.push_back(Box({0.f, 0.05f, -0.2f}, {0.042f, 0.085f, 0.26f}, kPolymer, {-4.f, 0.f, 0.f}));
    p.push_back(Box({0.f, 0.04f, -0.335f}, {0.046f, 0.11f, 0.022f}, kRubber, {-4.f, 0.f, 0.f}));
    // The pivot is on the magazine tube's axis, y = 0.038, so a slide along z keeps the pump
    // wrapped round the tube.
    Part pump{"Pump", {0.f, 0.038f, 0.3f}, Vector3::zero, {}};
    pump.pieces.push_back(Box({0.f, 0.f, 0.f}, {0.05f, 0.046f, 0.15f}, kPolymer));
    for (int i = 0; i < 5; ++i) {
        // Ribs are wider than the pump but not as tall, so they show only on its sides.
        pump.pieces.push_back(Box({0.f, -0.004f, -0.055f + 0.027f * static_cast<float>(i)}, {0.053f, 0.036f, 0.008f}, kGunmetal));
    }
    s.parts.push_back(pump);
    s.muzzle = {0.f, 0.076f, 0.675f};
    s.eject = {0.03f, 0.07f, 0.07f};
    // Same z as the pump's pivot and 3 mm under its lower face; it has to follow if the pump's
    // rest position changes.
    s.leftHand = {0.f, 0.012f, 0.3f};
    return s;
}

}  // namespace MatchGunShapes
