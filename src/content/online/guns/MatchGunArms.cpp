// The first-person arms of the match's rigs: bare hands and forearms (skin pieces, which wear
// the player's skin texture) in dark jacket sleeves, posed round the gun's grip and its support
// hold. The right hand wraps the grip from the right with the trigger finger along the guard;
// the left hand cups the hold from below, fingers up the far side, thumb on the near side.

#include "content/online/guns/MatchGunParts.h"
#include "content/online/guns/MatchGunShapes.h"

namespace MatchGunParts {

using namespace GunKit;
using namespace MatchGunShapes::Paint;

namespace {

void Sleeve(Pieces& p, Vector3 wrist, Vector3 elbow) {
    const Vector3 d = (elbow - wrist).normalized();
    const Vector3 cuff = wrist + d * 0.07f;
    p.push_back(Limb(wrist, cuff, 0.029f, kSkin));
    p.push_back(Limb(cuff, elbow, 0.043f, kSleeve, Finish::Matte));
    p.push_back(Limb(cuff, cuff + d * 0.03f, 0.046f, kCuff, Finish::Matte));
    p.push_back(Limb(elbow, elbow + Vector3(0.02f, -0.12f, -0.2f), 0.05f, kSleeve, Finish::Matte));
}

void GripHand(Pieces& p) {
    p.push_back(Ball({0.004f, -0.03f, -0.035f}, {0.052f, 0.09f, 0.06f}, kSkin, Finish::Skin, {16.f, 0.f, 0.f}));  // palm
    for (int i = 0; i < 3; ++i) {
        const float y = -0.028f - 0.022f * static_cast<float>(i);
        const float z = 0.018f - 0.006f * static_cast<float>(i);
        p.push_back(Limb({0.026f, y, -0.02f}, {0.02f, y - 0.004f, z}, 0.0095f, kSkin));
        p.push_back(Limb({0.02f, y - 0.004f, z}, {-0.016f, y - 0.006f, z + 0.004f}, 0.009f, kSkin));
    }
    p.push_back(Limb({0.026f, -0.002f, -0.02f}, {0.02f, 0.006f, 0.03f}, 0.009f, kSkin));  // trigger finger
    p.push_back(Limb({0.02f, 0.006f, 0.03f}, {0.012f, 0.002f, 0.05f}, 0.0085f, kSkin));
    p.push_back(Limb({-0.02f, -0.01f, -0.035f}, {-0.024f, 0.02f, 0.01f}, 0.0105f, kSkin));  // thumb
    Sleeve(p, {0.01f, -0.06f, -0.06f}, {0.08f, -0.2f, -0.3f});
}

void SupportHand(Pieces& p, Vector3 at, bool underGrip) {
    p.push_back(Ball(at + Vector3(0.f, -0.028f, 0.f), {0.07f, 0.04f, 0.085f}, kSkin, Finish::Skin));
    for (int i = 0; i < 4; ++i) {
        const float z = -0.03f + 0.02f * static_cast<float>(i);
        p.push_back(Limb(at + Vector3(0.022f, -0.03f, z), at + Vector3(0.033f, 0.006f, z + 0.004f), 0.0088f, kSkin));
    }
    p.push_back(Limb(at + Vector3(-0.028f, -0.03f, -0.02f), at + Vector3(-0.032f, 0.004f, 0.03f), 0.0105f, kSkin));
    const Vector3 wrist = at + Vector3(-0.015f, -0.045f, -0.04f);
    Sleeve(p, wrist, wrist + (underGrip ? Vector3(-0.12f, -0.14f, -0.2f) : Vector3(-0.16f, -0.16f, -0.24f)));
}

void OpenPalm(Pieces& p, const Shape& shape) {
    for (const Piece& piece : shape.frame) p.push_back(piece);
    Sleeve(p, {0.f, -0.01f, -0.015f}, {0.06f, -0.16f, -0.28f});
}

void ItemHand(Pieces& p) {
    p.push_back(Ball({0.f, -0.005f, 0.035f}, {0.06f, 0.05f, 0.075f}, kSkin, Finish::Skin));
    for (int i = 0; i < 4; ++i) {
        const float z = 0.02f + 0.018f * static_cast<float>(i);
        p.push_back(Limb({0.024f, 0.01f, z}, {0.03f, 0.05f, z + 0.004f}, 0.0088f, kSkin));
    }
    p.push_back(Limb({-0.026f, 0.0f, 0.03f}, {-0.03f, 0.045f, 0.06f}, 0.0105f, kSkin));
    Sleeve(p, {0.005f, -0.025f, -0.01f}, {0.07f, -0.18f, -0.28f});
}

}  // namespace

Arms ArmsFor(const Shape& shape, Hold hold) {
    Arms a;
    switch (hold) {
        case Hold::OpenHand: OpenPalm(a.right, shape); return a;
        case Hold::Item: ItemHand(a.right); return a;
        case Hold::Gun: break;
    }
    GripHand(a.right);
    if (const Part* pump = shape.Find("Pump")) {
        // The support hand rides the pump: posed in the pump's own space.
        a.leftPart = "Pump";
        SupportHand(a.left, shape.leftHand - pump->pivot, false);
    } else {
        SupportHand(a.left, shape.leftHand, !shape.twoHanded);
    }
    return a;
}

}  // namespace MatchGunParts
