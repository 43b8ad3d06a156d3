// The long guns: the assault rifle (1, the default primary), the wooden battle rifle (3), the
// bolt-action sniper with the 4x sight (4), the heavy sniper with the 8x sight (11) and the
// marksman rifle with the 6x sight (13). Also the table of all fifteen shapes by id.

#include <array>
#include <cmath>

#include "content/online/guns/MatchGunShapes.h"

namespace MatchGunShapes {

using namespace GunKit;
using namespace Paint;

namespace {

// Builds the five long guns from shared helpers and serves every gun's shape by id. Helpers for
// the grip, rail and scope append still pieces to the list they are given, while those for the
// curved magazine and the bolt return a finished part for the caller to store. Each gun fills its
// frame, adds its parts and then sets its points in gun space, so values passed to a helper and
// the points that depend on them must change together. The lookup at the end builds the whole
// table on its first call and hands out references into it.
void Grip(Pieces& p, Color c, float rake = 16.f) {
    p.push_back(Box({0.f, -0.035f, -0.012f}, {0.034f, 0.1f, 0.045f}, c, {rake, 0.f, 0.f}));
    p.push_back(Box({0.f, 0.002f, 0.035f}, {0.01f, 0.008f, 0.06f}, kPolymer));          // trigger guard
    p.push_back(Box({0.f, 0.008f, 0.028f}, {0.006f, 0.022f, 0.006f}, kSteel, {20.f, 0.f, 0.f}, Finish::Metal));
}

// Notches along a rail on top of `y` from z0 to z1.
void Rail(Pieces& p, float y, float z0, float z1, float width = 0.024f) {
    // Here y is the middle of the base bar: its top is at y + 0.005, the height scope mounts
    // should be given as their foot.
    p.push_back(Box({0.f, y, (z0 + z1) * 0.5f}, {width, 0.01f, z1 - z0}, kPolymer, Vector3::zero, Finish::Metal));
    // Teeth are 8 mm long with 10 mm gaps. Stopping 5 mm short of z1 keeps the last one inside the
    // bar: from -0.06 to 0.33 the centres run from -0.05 to 0.31.
    for (float z = z0 + 0.01f; z < z1 - 0.005f; z += 0.018f) {
        p.push_back(Box({0.f, y + 0.007f, z}, {width + 0.002f, 0.005f, 0.008f}, kGunmetal, Vector3::zero, Finish::Metal));
    }
}

// Makes a bent magazine as a chain of straight boxes hanging from the pivot. The running point
// marks the joint between boxes, and each box leans further forward than the last by `bend`
// degrees, starting at 6. Three segments with a bend of 7 lean 6, 13 and 20 degrees and end about
// 19 cm below the pivot and 4 cm ahead of it.
Part Curved(const char* name, Vector3 pivot, Color c, int segments, float bend, float width = 0.03f) {
    Part m{name, pivot, Vector3::zero, {}};
    Vector3 at(0.f, 0.f, 0.f);
    float angle = 6.f;
    for (int i = 0; i < segments; ++i) {
        const float len = 0.065f;
        const float rad = angle * 0.0174533f;
        // A box is placed by its middle, so this goes half a segment from the joint; the full step
        // to the next joint follows once the box is in.
        const Vector3 mid = at + Vector3(0.f, -std::cos(rad) * len * 0.5f, std::sin(rad) * len * 0.5f);
        // The extra 4 mm of length makes neighbours overlap and hides the wedge-shaped gaps at the
        // bends. Depth shrinks 3 mm per segment: 0.058, 0.055, 0.052. The turn is negative because
        // that swings the lower end towards +z, matching the sine term in the step.
        m.pieces.push_back(Box(mid, {width, len + 0.004f, 0.058f - 0.003f * static_cast<float>(i)}, c, {-angle, 0.f, 0.f}));
        at = at + Vector3(0.f, -std::cos(rad) * len, std::sin(rad) * len);
        angle += bend;
    }
    // The angle has already been advanced past the last segment, so the floor plate leans one bend
    // further: 27 degrees in the example above.
    m.pieces.push_back(Box(at + Vector3(0.f, -0.004f, 0.f), {width + 0.006f, 0.01f, 0.058f}, kPolymer, {-angle, 0.f, 0.f}));
    return m;
}

// The pivot is on the bolt's axis, so one part can both turn about z to lift the handle and slide
// along z to open. The handle starts inside the bolt body and ends in the knob on the gun's right
// side.
Part BoltHandle(Vector3 pivot) {
    Part b{"Bolt", pivot, Vector3::zero, {}};
    b.pieces.push_back(Tube({0.f, 0.f, -0.02f}, 0.013f, 0.07f, kSteel));
    b.pieces.push_back(Tube({0.035f, -0.005f, -0.03f}, 0.005f, 0.06f, kSteel, Finish::Metal, {0.f, 90.f, 0.f}));
    b.pieces.push_back(Ball({0.066f, -0.005f, -0.03f}, {0.022f, 0.022f, 0.022f}, kPolymer, Finish::Metal));
    return b;
}

}  // namespace

// Lays out a scope between two z values, with lengths as shares of the whole so one recipe serves
// all three sights. Expects front ahead of rear and y above railY; otherwise lengths or mount
// heights turn negative.
void Scope(Pieces& p, float y, float rear, float front, float radius, float bell, float railY) {
    const float len = front - rear;
    p.push_back(Tube({0.f, y, rear + len * 0.5f}, radius, len * 0.62f, kPolymer));
    // Centred 0.12 of the length back and 0.24 long, so the bell ends exactly at `front` for any
    // scope size. The eyepiece uses the same trick at the rear.
    p.push_back(Tube({0.f, y, front - len * 0.12f}, bell, len * 0.24f, kPolymer));
    p.push_back(Tube({0.f, y, rear + len * 0.08f}, radius * 1.3f, len * 0.16f, kPolymer));
    // Lens discs lie just outside the end faces and are narrower than them, so a dark rim stays
    // visible round the glass.
    p.push_back(Tube({0.f, y, front + 0.002f}, bell * 0.85f, 0.004f, kLens));
    p.push_back(Tube({0.f, y, rear - 0.002f}, radius * 1.05f, 0.004f, kLens));
    // The top turret is turned upright and the side one across the gun; both sink 2 mm into the
    // tube.
    p.push_back(Tube({0.f, y + radius + 0.008f, rear + len * 0.45f}, 0.011f, 0.02f, kGunmetal, Finish::Metal, {-90.f, 0.f, 0.f}));
    p.push_back(Tube({radius + 0.008f, y, rear + len * 0.45f}, 0.011f, 0.02f, kGunmetal, Finish::Metal, {0.f, 90.f, 0.f}));
    for (float z : {rear + len * 0.3f, rear + len * 0.62f}) {
        // Each mount reaches from the rail to the scope's centre line, so its top is buried in the
        // tube. With y = 0.156 and railY = 0.105 it is 51 mm tall.
        p.push_back(Box({0.f, (y + railY) * 0.5f, z}, {0.02f, y - railY, 0.018f}, kGunmetal, Vector3::zero, Finish::Metal));
    }
}

Shape AssaultRifle() {
    Shape s;
    Pieces& p = s.frame;
    p.push_back(Box({0.f, 0.045f, 0.045f}, {0.044f, 0.058f, 0.2f}, kPolymer));                       // lower
    p.push_back(Box({0.f, 0.086f, 0.055f}, {0.042f, 0.038f, 0.25f}, kGunmetal, Vector3::zero, Finish::Metal));
    Rail(p, 0.11f, -0.06f, 0.33f);
    p.push_back(Box({0.f, 0.078f, 0.3f}, {0.052f, 0.056f, 0.25f}, kTan));                            // handguard
    // Four slots a side, each standing 3 mm out from the handguard; the pair of calls mirrors them
    // in x.
    for (float z : {0.22f, 0.28f, 0.34f, 0.4f}) {
        p.push_back(Box({0.027f, 0.078f, z}, {0.004f, 0.014f, 0.03f}, kPolymer));
        p.push_back(Box({-0.027f, 0.078f, z}, {0.004f, 0.014f, 0.03f}, kPolymer));
    }
    p.push_back(Tube({0.f, 0.078f, 0.51f}, 0.011f, 0.2f, kGunmetal));
    p.push_back(Box({0.f, 0.104f, 0.44f}, {0.012f, 0.042f, 0.016f}, kPolymer, Vector3::zero, Finish::Metal));  // front sight
    p.push_back(Tube({0.f, 0.078f, 0.625f}, 0.016f, 0.05f, kPolymer));                                // flash hider
    p.push_back(Box({0.f, 0.138f, 0.06f}, {0.036f, 0.036f, 0.07f}, kPolymer));                      // red dot
    p.push_back(Box({0.f, 0.16f, 0.06f}, {0.03f, 0.008f, 0.075f}, kPolymer));
    p.push_back(Box({0.f, 0.14f, 0.024f}, {0.026f, 0.026f, 0.004f}, kLens));
    p.push_back(Box({0.f, 0.14f, 0.096f}, {0.026f, 0.026f, 0.004f}, kRedDot));
    p.push_back(Box({0.f, 0.098f, -0.075f}, {0.05f, 0.012f, 0.02f}, kGunmetal, Vector3::zero, Finish::Metal));  // charging handle
    p.push_back(Tube({0.f, 0.074f, -0.12f}, 0.016f, 0.2f, kPolymer));                                 // buffer tube
    p.push_back(Box({0.f, 0.056f, -0.2f}, {0.042f, 0.085f, 0.13f}, kPolymer, {-4.f, 0.f, 0.f}));       // stock
    p.push_back(Box({0.f, 0.05f, -0.27f}, {0.044f, 0.11f, 0.018f}, kRubber));
    p.push_back(Box({0.f, 0.015f, 0.1f}, {0.05f, 0.022f, 0.07f}, kPolymer));                           // mag well
    Grip(p, kPolymer);
    s.parts.push_back(Curved("Magazine", {0.f, 0.01f, 0.105f}, kTan, 3, 7.f));
    // Half a centimetre past the flash hider, which ends at z = 0.65, and at the barrel's height.
    s.muzzle = {0.f, 0.078f, 0.655f};
    s.eject = {0.03f, 0.088f, 0.07f};
    s.leftHand = {0.f, 0.058f, 0.27f};  // palm against the handguard's underside
    return s;
}

Shape BattleRifle() {
    Shape s;
    Pieces& p = s.frame;
    p.push_back(Box({0.f, 0.058f, 0.05f}, {0.042f, 0.062f, 0.25f}, kBlued, Vector3::zero, Finish::Metal));
    p.push_back(Box({0.f, 0.094f, 0.035f}, {0.038f, 0.016f, 0.22f}, kBlued, Vector3::zero, Finish::Metal));  // dust cover
    p.push_back(Box({0.f, 0.05f, 0.27f}, {0.05f, 0.05f, 0.19f}, kWood));                                  // lower handguard
    // Matte has to be given, since a tube would otherwise be shiny and this one is wood.
    p.push_back(Tube({0.f, 0.094f, 0.27f}, 0.019f, 0.18f, kWood, Finish::Matte));                          // gas tube cover
    p.push_back(Tube({0.f, 0.094f, 0.4f}, 0.01f, 0.1f, kBlued));
    p.push_back(Tube({0.f, 0.064f, 0.46f}, 0.012f, 0.3f, kBlued));
    p.push_back(Box({0.f, 0.09f, 0.555f}, {0.02f, 0.05f, 0.03f}, kBlued, Vector3::zero, Finish::Metal));   // front sight block
    p.push_back(Box({0.f, 0.122f, 0.555f}, {0.006f, 0.02f, 0.006f}, kBlued, Vector3::zero, Finish::Metal));
    p.push_back(Tube({0.f, 0.064f, 0.63f}, 0.016f, 0.05f, kBlued));                                        // brake
    p.push_back(Box({0.f, 0.106f, 0.17f}, {0.03f, 0.018f, 0.05f}, kBlued, Vector3::zero, Finish::Metal));  // rear sight
    p.push_back(Box({0.035f, 0.07f, -0.01f}, {0.02f, 0.01f, 0.05f}, kBlued, Vector3::zero, Finish::Metal));  // selector
    p.push_back(Box({0.f, 0.03f, -0.19f}, {0.04f, 0.075f, 0.27f}, kWood, {-9.f, 0.f, 0.f}));               // stock
    p.push_back(Box({0.f, 0.006f, -0.32f}, {0.042f, 0.125f, 0.016f}, kBlued, {-9.f, 0.f, 0.f}, Finish::Metal));
    Grip(p, kBakelite, 22.f);
    // Four segments lean 6, 15, 24 and 33 degrees, ending about 24 cm below the pivot and 8.5 cm
    // forward, a much stronger curve than the assault rifle's.
    s.parts.push_back(Curved("Magazine", {0.f, 0.03f, 0.12f}, kBakelite, 4, 9.f));
    s.muzzle = {0.f, 0.064f, 0.66f};
    s.eject = {0.03f, 0.085f, 0.06f};
    s.leftHand = {0.f, 0.02f, 0.27f};
    return s;
}

Shape BoltSniper() {
    Shape s;
    Pieces& p = s.frame;
    p.push_back(Box({0.f, 0.045f, 0.14f}, {0.05f, 0.062f, 0.4f}, kOlive));                                // stock fore-end
    p.push_back(Box({0.f, 0.03f, -0.19f}, {0.046f, 0.12f, 0.22f}, kOlive, {-3.f, 0.f, 0.f}));              // butt
    p.push_back(Box({0.f, 0.097f, -0.17f}, {0.04f, 0.03f, 0.15f}, kOlive));                                // cheek rest
    p.push_back(Box({0.f, 0.03f, -0.3f}, {0.048f, 0.13f, 0.016f}, kRubber));
    p.push_back(Box({0.f, 0.088f, 0.04f}, {0.036f, 0.034f, 0.2f}, kGunmetal, Vector3::zero, Finish::Metal));  // receiver
    p.push_back(Tube({0.f, 0.086f, 0.53f}, 0.012f, 0.62f, kGunmetal));
    p.push_back(Tube({0.f, 0.086f, 0.855f}, 0.018f, 0.06f, kPolymer));
    p.push_back(Tube({0.f, 0.012f, 0.34f}, 0.007f, 0.2f, kPolymer));                                       // folded bipod
    // The last value, 0.105, is the top of the receiver box (0.088 + 0.017), so the mounts stand
    // directly on it; there is no rail here.
    Scope(p, 0.156f, -0.1f, 0.24f, 0.02f, 0.03f, 0.105f);
    Grip(p, kOlive, 22.f);
    s.parts.push_back(BoltHandle({0.f, 0.09f, -0.01f}));
    Part mag{"Magazine", {0.f, 0.015f, 0.08f}, Vector3::zero, {}};
    mag.pieces.push_back(Box({0.f, -0.025f, 0.f}, {0.032f, 0.05f, 0.075f}, kPolymer));
    s.parts.push_back(mag);
    s.muzzle = {0.f, 0.086f, 0.89f};
    s.eject = {0.03f, 0.095f, 0.03f};
    s.leftHand = {0.f, 0.012f, 0.27f};
    s.scoped = true;
    // On the scope's centre line and 6 cm behind its rear end at z = -0.1. The height and rear
    // given to Scope are repeated here by hand, so change both.
    s.scopeEye = {0.f, 0.156f, -0.16f};
    return s;
}

Shape HeavySniper() {
    Shape s;
    Pieces& p = s.frame;
    p.push_back(Box({0.f, 0.06f, 0.05f}, {0.056f, 0.085f, 0.34f}, kTan));                                 // receiver
    p.push_back(Box({0.f, 0.072f, 0.37f}, {0.062f, 0.068f, 0.3f}, kPolymer));                            // handguard
    for (float z : {0.26f, 0.31f, 0.36f, 0.41f, 0.46f}) {
        p.push_back(Box({0.f, 0.072f, z}, {0.064f, 0.03f, 0.018f}, kGunmetal, Vector3::zero, Finish::Metal));
    }
    p.push_back(Tube({0.f, 0.072f, 0.68f}, 0.016f, 0.45f, kGunmetal));
    p.push_back(Box({0.f, 0.072f, 0.92f}, {0.074f, 0.046f, 0.09f}, kGunmetal, Vector3::zero, Finish::Metal));  // brake
    for (float z : {0.9f, 0.935f}) p.push_back(Box({0.f, 0.072f, z}, {0.078f, 0.022f, 0.012f}, kPolymer));
    Rail(p, 0.108f, -0.08f, 0.42f, 0.03f);
    // 0.113 is the top of the rail's base bar, 0.108 + 0.005; the notches rise a little higher and
    // hide the mounts' feet.
    Scope(p, 0.17f, -0.14f, 0.32f, 0.024f, 0.038f, 0.113f);
    p.push_back(Box({0.f, 0.055f, -0.2f}, {0.05f, 0.05f, 0.22f}, kPolymer));                              // skeleton stock
    p.push_back(Box({0.f, 0.11f, -0.2f}, {0.045f, 0.028f, 0.16f}, kTan));
    p.push_back(Box({0.f, 0.0f, -0.3f}, {0.052f, 0.17f, 0.03f}, kRubber));
    p.push_back(Tube({0.f, -0.05f, -0.22f}, 0.008f, 0.08f, kGunmetal, Finish::Metal, {90.f, 0.f, 0.f}));  // monopod
    p.push_back(Box({0.f, -0.03f, 0.14f}, {0.045f, 0.11f, 0.1f}, kPolymer));                              // box magazine well
    for (float side : {-1.f, 1.f}) {                                                                       // bipod down
        // Limb defaults to the skin finish, which is left out of the gun's model, so the metal
        // finish is what makes the legs appear. Multiplying x by the side mirrors one leg into
        // two, with feet 15 cm apart.
        p.push_back(Limb({0.02f * side, 0.03f, 0.52f}, {0.075f * side, -0.2f, 0.58f}, 0.008f, kGunmetal, Finish::Metal));
        p.push_back(Ball({0.075f * side, -0.205f, 0.58f}, {0.022f, 0.014f, 0.03f}, kRubber));
    }
    Grip(p, kPolymer, 14.f);
    s.parts.push_back(BoltHandle({0.f, 0.09f, -0.05f}));
    Part mag{"Magazine", {0.f, -0.08f, 0.14f}, Vector3::zero, {}};
    // In gun space this spans y = -0.13 to -0.07, so its top 1.5 cm sits inside the well, which is
    // slightly wider and deeper.
    mag.pieces.push_back(Box({0.f, -0.02f, 0.f}, {0.042f, 0.06f, 0.095f}, kTan));
    s.parts.push_back(mag);
    s.muzzle = {0.f, 0.072f, 0.97f};
    s.eject = {0.035f, 0.09f, 0.02f};
    s.leftHand = {0.f, 0.03f, 0.3f};
    s.scoped = true;
    // 6 cm behind the scope's rear end, at the same height of 0.17.
    s.scopeEye = {0.f, 0.17f, -0.2f};
    return s;
}

Shape MarksmanRifle() {
    Shape s;
    Pieces& p = s.frame;
    p.push_back(Box({0.f, 0.045f, 0.045f}, {0.046f, 0.062f, 0.21f}, kTan));                               // lower
    p.push_back(Box({0.f, 0.088f, 0.055f}, {0.044f, 0.04f, 0.25f}, kPolymer, Vector3::zero, Finish::Metal));
    Rail(p, 0.113f, -0.06f, 0.5f);
    p.push_back(Box({0.f, 0.08f, 0.36f}, {0.05f, 0.056f, 0.36f}, kPolymer));                             // long handguard
    for (float z = 0.22f; z < 0.52f; z += 0.05f) {
        p.push_back(Box({0.026f, 0.08f, z}, {0.004f, 0.03f, 0.028f}, kTan));
        p.push_back(Box({-0.026f, 0.08f, z}, {0.004f, 0.03f, 0.028f}, kTan));
    }
    p.push_back(Tube({0.f, 0.08f, 0.64f}, 0.012f, 0.22f, kGunmetal));
    p.push_back(Tube({0.f, 0.08f, 0.77f}, 0.017f, 0.06f, kPolymer));
    // Mounts stand on the rail's base bar, 0.113 + 0.005 = 0.118. The scope eye below repeats the
    // height of 0.162 and sits 5 cm behind the rear end.
    Scope(p, 0.162f, -0.08f, 0.26f, 0.021f, 0.032f, 0.118f);
    p.push_back(Box({0.f, 0.06f, -0.2f}, {0.044f, 0.1f, 0.15f}, kTan, {-3.f, 0.f, 0.f}));                 // precision stock
    p.push_back(Box({0.f, 0.115f, -0.19f}, {0.036f, 0.022f, 0.11f}, kPolymer));
    p.push_back(Box({0.f, 0.055f, -0.28f}, {0.046f, 0.125f, 0.018f}, kRubber));
    p.push_back(Tube({0.f, 0.043f, 0.47f}, 0.007f, 0.2f, kPolymer));                                      // folded bipod
    p.push_back(Box({0.f, 0.015f, 0.1f}, {0.05f, 0.024f, 0.07f}, kTan));
    Grip(p, kPolymer);
    Part mag{"Magazine", {0.f, 0.005f, 0.102f}, Vector3::zero, {}};
    mag.pieces.push_back(Box({0.f, -0.055f, 0.006f}, {0.03f, 0.11f, 0.062f}, kPolymer, {4.f, 0.f, 0.f}));
    mag.pieces.push_back(Box({0.f, -0.112f, 0.01f}, {0.034f, 0.01f, 0.066f}, kTan, {4.f, 0.f, 0.f}));
    s.parts.push_back(mag);
    s.muzzle = {0.f, 0.08f, 0.8f};
    s.eject = {0.03f, 0.09f, 0.07f};
    s.leftHand = {0.f, 0.032f, 0.34f};
    s.scoped = true;
    s.scopeEye = {0.f, 0.162f, -0.13f};
    return s;
}

// Never fails: an id outside 0 to 14, such as -1 or 15, gives an empty shape with no pieces or
// parts. The reference stays valid for the rest of the run, so callers need not copy it.
const GunKit::Shape& ShapeOf(int id) {
    // Position is the id, so the order here must not change: 5 has to stay the double barrel and
    // 13 the marksman rifle. All fifteen are built together the first time the function is called,
    // and later calls only index. A new gun needs the array size raised as well as an entry at the
    // end.
    static const std::array<GunKit::Shape, 15> shapes = {
        OpenHand(), AssaultRifle(), Grenade(),     BattleRifle(),  BoltSniper(),
        DoubleBarrel(), Pistol(),   Smg(),         Minigun(),      Revolver(),
        RocketLauncher(), HeavySniper(), PumpShotgun(), MarksmanRifle(), BoogieBomb()};
    static const GunKit::Shape none;
    // The sign is tested before the cast, because a negative id turned into an unsigned index
    // would be huge.
    return id >= 0 && id < static_cast<int>(shapes.size()) ? shapes[static_cast<std::size_t>(id)] : none;
}

}  // namespace MatchGunShapes
