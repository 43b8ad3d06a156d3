// The humanoid's body mesh: lofted rings along the bones (trunk, legs, arms, hands, feet,
// head and hair) and a few small pieces for the face, skinned ring by ring, with each band
// in the sub-mesh of the material it is dressed in.
//
//   Skeleton ...... bind positions of the 24 bones from the proportions
//   Builder ....... rings, bands between them, caps, small boxes
//   Body parts .... trunk, legs, arms, hands, feet, head, hair, face

#include <cmath>
#include <numbers>

#include "content/characters/Humanoid.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace Humanoid {
namespace {

using B = HumanBodyBones;
constexpr float kTau = 2.f * std::numbers::pi_v<float>;
// The man's measures are written for a body 1.8 m tall.
constexpr float kManHeight = 1.8f;

int Idx(B b) { return static_cast<int>(b); }

// Weights are divided by their sum, so callers may pass shares that don't add up to 1, but the sum
// must not be zero. Unused influences point at Hips with weight 0 and so pull nothing.
BoneWeight Wt(B a, float wa = 1.f, B b = B::Hips, float wb = 0.f, B c = B::Hips, float wc = 0.f) {
    BoneWeight w;
    const float sum = wa + wb + wc;
    w.boneIndex0 = Idx(a);
    w.weight0 = wa / sum;
    w.boneIndex1 = Idx(b);
    w.weight1 = wb / sum;
    w.boneIndex2 = Idx(c);
    w.weight2 = wc / sum;
    return w;
}

// ---- Builder ----------------------------------------------------------------------------------

struct RingVertex {
    Vector3 p;
    BoneWeight w;
};

// A slot describes the band that starts at the ring, so the last ring's slot colours no band.
// Whatever v holds on entry is overwritten by Tube, which measures it along the centres.
struct Ring {
    std::vector<RingVertex> vs;
    Vector3 centre;
    int slot = kSkin;   // of the band from this ring to the next
    Color color = Color::white;
    float v = 0;        // texture row
};

// Vertex 0 lies along az and the angle turns toward ax: with 12 sides, a level ring has vertex 0
// in front (+z) and vertex 3 at +x. The first point is not repeated at the end; Tube closes the
// ring by wrapping the index. All points share one weight, so a ring moves as a whole unless the
// caller changes it, as Skirt does.
Ring Ellipse(Vector3 c, Vector3 ax, Vector3 az, float rx, float rz, int sides, BoneWeight w, int slot,
             Color color = Color::white) {
    Ring r;
    r.centre = c;
    r.slot = slot;
    r.color = color;
    for (int k = 0; k < sides; ++k) {
        const float a = kTau * static_cast<float>(k) / static_cast<float>(sides);
        r.vs.push_back({c + ax * (rx * std::sin(a)) + az * (rz * std::cos(a)), w});
    }
    return r;
}

// A horizontal ring (the trunk, the legs, the arms hang along -y).
Ring Level(Vector3 c, float rx, float rz, int sides, BoneWeight w, int slot, Color color = Color::white) {
    return Ellipse(c, Vector3::right, Vector3::forward, rx, rz, sides, w, slot, color);
}

// The four vertex arrays run in parallel and share one index, so vertices must go in through Add,
// which grows them together. Each list in tris holds indices into those arrays for one material
// slot, and body parts append to the same Builder one after another.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<Color> col;
    std::vector<BoneWeight> w;
    std::array<std::vector<int>, kSlotCount> tris;

    int Add(Vector3 p, Vector2 t, Color c, const BoneWeight& bw) {
        v.push_back(p);
        uv.push_back(t);
        col.push_back(c);
        w.push_back(bw);
        return static_cast<int>(v.size()) - 1;
    }

    // One triangle, turned so its front faces `outward` (front faces wind clockwise).
    void Tri(int slot, int a, int b, int c, Vector3 outward) {
        // Swapping two corners reverses the winding, so callers can pass corners in either order
        // and the left and right limbs need no mirrored code. Only the side that outward points to
        // matters, not its length, but it must not lie in the triangle's plane, or the given order
        // is kept.
        const Vector3 n = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
        auto& t = tris[static_cast<std::size_t>(slot)];
        t.push_back(a);
        t.push_back(b);
        t.push_back(c);
    }

    // Joins consecutive rings with two triangles per side. All rings must have the same number of
    // points: the band code takes the count from its first ring and uses it to index the second.
    // The list is taken by value because the texture rows are written into it.
    void Tube(std::vector<Ring> rings, bool capStart, bool capEnd) {
        // A single ring has no band, and the caps below need a neighbouring ring to know which way
        // is out.
        if (rings.size() < 2) return;
        float length = 0;
        rings[0].v = 0;
        for (std::size_t i = 1; i < rings.size(); ++i) {
            length += Vector3::Distance(rings[i].centre, rings[i - 1].centre);
            rings[i].v = length;
        }
        // Earlier parts have already filled the vertex arrays, so each ring's starting index is
        // recorded here instead of being counted from zero.
        std::vector<int> first;
        for (const Ring& r : rings) {
            first.push_back(static_cast<int>(v.size()));
            const int n = static_cast<int>(r.vs.size());
            for (int k = 0; k < n; ++k) {
                Add(r.vs[static_cast<std::size_t>(k)].p, {static_cast<float>(k) / n, r.v}, r.color,
                    r.vs[static_cast<std::size_t>(k)].w);
            }
        }
        for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
            const int n = static_cast<int>(rings[i].vs.size());
            // The midpoint of the two centres serves as a point inside the band; the direction
            // from it to the middle of each quad tells Tri which side is out. This relies on the
            // centres lying inside their rings.
            const Vector3 axis = (rings[i].centre + rings[i + 1].centre) * 0.5f;
            for (int k = 0; k < n; ++k) {
                const int a = first[i] + k, b = first[i] + (k + 1) % n;
                const int c = first[i + 1] + k, d = first[i + 1] + (k + 1) % n;
                const Vector3 out = (v[a] + v[b] + v[c] + v[d]) * 0.25f - axis;
                Tri(rings[i].slot, a, b, d, out);
                Tri(rings[i].slot, a, d, c, out);
            }
        }
        if (capStart) Cap(rings[0], first[0], rings[0].centre - rings[1].centre, rings[0].slot);
        if (capEnd) {
            const std::size_t last = rings.size() - 1;
            // The end cap takes its slot from the ring before the last, matching the band it
            // closes. A trouser leg that ends in skin therefore gets a skin cap, whatever the last
            // ring says.
            Cap(rings[last], first[last], rings[last].centre - rings[last - 1].centre, rings[last - 1].slot);
        }
    }

    // Closes an end with a fan around one new vertex, reusing the ring's own points. The tip's
    // distance comes from vertex 0: for the trunk's lowest ring at girth 1 that is the depth of
    // 0.06, so the tip sits 0.021 below the ring. The tip also copies vertex 0's weight, which
    // suits rings with a single weight.
    void Cap(const Ring& r, int first, Vector3 outward, int slot) {
        const int n = static_cast<int>(r.vs.size());
        // The centre point stands a little out, so the end is rounded, not flat.
        const Vector3 tip = r.centre + outward.normalized() * (Vector3::Distance(r.vs[0].p, r.centre) * 0.35f);
        const int c = Add(tip, {0.5f, r.v}, r.color, r.vs[0].w);
        for (int k = 0; k < n; ++k) Tri(slot, first + k, first + (k + 1) % n, c, outward);
    }

    // A small box (eyes, brows, mouth, ears), flat shaded.
    void Box(Vector3 centre, Vector3 half, Color color, const BoneWeight& bw, int slot = kSkin) {
        // Each of the six faces adds its own four vertices, 24 in all, because shared corners
        // would blend the normals across the edges. The other two axes of a face come from
        // stepping round kAxes, and Scale multiplies per component, so half holds half-extents and
        // the box stays aligned with the world axes.
        static const Vector3 kAxes[3] = {Vector3::right, Vector3::up, Vector3::forward};
        for (int axis = 0; axis < 3; ++axis) {
            for (float side : {-1.f, 1.f}) {
                const Vector3 n = kAxes[axis] * side;
                const Vector3 u = kAxes[(axis + 1) % 3], t = kAxes[(axis + 2) % 3];
                const Vector3 c = centre + Vector3::Scale(n, half);
                const Vector3 du = Vector3::Scale(u, half), dt = Vector3::Scale(t, half);
                const int a = Add(c - du - dt, {0, 0}, color, bw), b = Add(c + du - dt, {1, 0}, color, bw);
                const int d = Add(c + du + dt, {1, 1}, color, bw), e = Add(c - du + dt, {0, 1}, color, bw);
                Tri(slot, a, b, d, n);
                Tri(slot, a, d, e, n);
            }
        }
    }
};

// ---- Body parts -------------------------------------------------------------------------------

struct Shape {
    // This is a reference, so the Proportions must outlive the Shape. The bone positions are
    // already scaled by s, while the literal measures in the body parts are not: pass the latter
    // through At or multiply by s, and never scale a bone position twice.
    const Proportions& p;
    std::array<Vector3, Avatar::kBoneCount> bone;
    float s;  // body scale against the man

    Vector3 At(float x, float y, float z) const { return Vector3(x, y, z) * s; }
};

// One tube from the crotch to the top of the neck. Girth, hips, shoulders, belly and bust change
// widths, depths and the forward shift, but not the heights, so the rings stay level with the
// bones they are weighted to.
void Trunk(Builder& b, const Shape& sh) {
    const Proportions& p = sh.p;
    const float G = p.girth, W = p.shoulders, H = p.hips, Be = p.belly, Bu = p.bust;
    const float s = sh.s;
    struct Row {
        float y, rx, rz, zc;
        BoneWeight w;
        int slot;
    };
    const int shirt = kShirt, pants = kTrousers;
    // Belly enlarges the depth and also moves the centre forward, so it grows mostly in front. At
    // height 1.11 with girth 1 and belly 1, the depth is 0.18 and the centre 0.055: the front goes
    // from 0.10 to 0.235, the back only from -0.10 to -0.125. By the slots, trousers end at 1.03
    // and the shirt at 1.51.
    const Row rows[] = {
        {0.855f, 0.075f * H * G, 0.06f * G, 0.f, Wt(B::Hips), pants},
        {0.90f, 0.155f * H * G, 0.10f * G, 0.f, Wt(B::Hips), pants},
        {0.97f, 0.165f * H * G, 0.105f * G + Be * 0.02f, Be * 0.01f, Wt(B::Hips), pants},
        {1.03f, (0.152f + Be * 0.03f) * Mathf::Lerp(1.f, H, 0.5f) * G, 0.10f * G + Be * 0.06f, Be * 0.04f,
         Wt(B::Hips, 0.5f, B::Spine, 0.5f), shirt},
        {1.11f, 0.148f * G + Be * 0.05f, 0.10f * G + Be * 0.08f, Be * 0.055f, Wt(B::Spine), shirt},
        {1.21f, 0.156f * G * Mathf::Lerp(1.f, W, 0.5f) + Be * 0.035f, 0.105f * G + Be * 0.06f + Bu * 0.03f,
         Be * 0.035f + Bu * 0.02f, Wt(B::Spine, 0.4f, B::Chest, 0.6f), shirt},
        {1.30f, 0.168f * W * G, 0.112f * G + Bu * 0.03f + Be * 0.02f, Bu * 0.02f, Wt(B::Chest), shirt},
        {1.39f, 0.178f * W * G, 0.107f * G + Bu * 0.02f, Bu * 0.01f, Wt(B::Chest, 0.4f, B::UpperChest, 0.6f), shirt},
        {1.45f, 0.17f * W * G, 0.094f * G, 0.f, Wt(B::UpperChest), shirt},
        {1.49f, 0.11f * W, 0.072f, -0.005f, Wt(B::UpperChest, 0.7f, B::Neck, 0.3f), shirt},
        {1.51f, 0.06f, 0.056f, 0.f, Wt(B::UpperChest, 0.4f, B::Neck, 0.6f), kSkin},
        {1.56f, 0.053f, 0.053f, 0.005f, Wt(B::Neck), kSkin},
        {1.61f, 0.05f, 0.052f, 0.01f, Wt(B::Neck, 0.5f, B::Head, 0.5f), kSkin},
    };
    std::vector<Ring> rings;
    for (const Row& r : rows) rings.push_back(Level(sh.At(0, r.y, r.zc), r.rx * s, r.rz * s, 12, r.w, r.slot));
    // The top stays open because the neck ends at 1.61, inside the head, whose lowest ring is at
    // 1.545 when the head scale is 1.
    b.Tube(std::move(rings), true, false);
}

void Skirt(Builder& b, const Shape& sh) {
    const float s = sh.s, H = sh.p.hips, G = sh.p.girth;
    std::vector<Ring> rings;
    rings.push_back(Level(sh.At(0, 1.02f, 0), 0.16f * H * G * s, 0.105f * G * s, 12, Wt(B::Hips), kTrousers));
    rings.push_back(Level(sh.At(0, 0.9f, 0), 0.19f * H * G * s, 0.13f * G * s, 12, Wt(B::Hips), kTrousers));
    // The hem hangs at 0.58, just above the knee joint at 0.51, so the thigh bones are enough to
    // move it. Keeping 0.4 on the hips makes it lag behind a raised leg.
    Ring hem = Level(sh.At(0, 0.58f, 0.005f), 0.235f * H * G * s, 0.17f * G * s, 12, Wt(B::Hips), kTrousers);
    // The hem follows the leg on its side.
    for (RingVertex& rv : hem.vs) {
        rv.w = rv.p.x < 0 ? Wt(B::Hips, 0.4f, B::LeftUpperLeg, 0.6f) : Wt(B::Hips, 0.4f, B::RightUpperLeg, 0.6f);
    }
    rings.push_back(hem);
    b.Tube(std::move(rings), false, false);
}

void Leg(Builder& b, const Shape& sh, bool left) {
    const Proportions& p = sh.p;
    const B upper = left ? B::LeftUpperLeg : B::RightUpperLeg, lower = left ? B::LeftLowerLeg : B::RightLowerLeg;
    const B foot = left ? B::LeftFoot : B::RightFoot;
    // The bone is already scaled and At scales again below, so the body scale is divided out
    // first.
    const float x = sh.bone[Idx(upper)].x / sh.s;
    // Limbs thickens the rings only; the heights below are fixed, as are the leg bones in
    // BindPositions.
    const float L = p.limbs * sh.s;
    // Trousers cover the leg down to cutY (shorts end above the knee; a skirt shows bare legs).
    const float cutY = p.skirt ? 2.f : 0.95f - p.trousers * 0.87f;
    struct Row {
        float y, rx, rz, zc;
        BoneWeight w;
    };
    // The knee ring sits at the joint's own height, 0.51, with equal weights, and the rings at
    // 0.58 and 0.45 lean to either side, so the bend is spread over several bands. Moving the knee
    // bone means moving these rows too.
    const Row rows[] = {
        {0.96f, 0.088f, 0.092f, 0.f, Wt(upper, 0.6f, B::Hips, 0.4f)},
        {0.86f, 0.082f, 0.087f, 0.f, Wt(upper)},
        {0.72f, 0.068f, 0.073f, 0.005f, Wt(upper)},
        {0.58f, 0.055f, 0.06f, 0.005f, Wt(upper, 0.8f, lower, 0.2f)},
        {0.51f, 0.051f, 0.056f, 0.01f, Wt(upper, 0.5f, lower, 0.5f)},
        {0.45f, 0.05f, 0.055f, 0.f, Wt(lower, 0.85f, upper, 0.15f)},
        {0.33f, 0.049f, 0.056f, -0.01f, Wt(lower)},
        {0.18f, 0.036f, 0.04f, -0.005f, Wt(lower)},
        {0.11f, 0.033f, 0.036f, -0.005f, Wt(lower, 0.6f, foot, 0.4f)},
        {0.07f, 0.03f, 0.033f, 0.f, Wt(foot)},
    };
    std::vector<Ring> rings;
    for (const Row& r : rows) {
        // With trousers at 1, cutY is 0.08 and the rings down to 0.11 are covered; at 0.5 it is
        // 0.515 and the last covered ring is 0.58. A skirt's cutY of 2 covers none. The small
        // margin keeps rounding from dropping a ring that lies right on the cut.
        const bool covered = r.y >= cutY - 0.001f && r.y > 0.08f;
        // Full-length trousers widen the rings at 0.18 and 0.11 by a quarter to form the cuff.
        const float cuff = (covered && p.trousers >= 0.99f && r.y < 0.2f) ? 1.25f : 1.f;
        rings.push_back(Level(sh.At(x, r.y, r.zc), r.rx * L * cuff, r.rz * L * cuff, 8, r.w,
                              covered ? kTrousers : kSkin));
    }
    // A band belongs to its upper ring; past the cut the next band is skin.
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        // At trousers 0.5 the ring at 0.58 is covered but the next, at 0.51, is below the cut, so
        // the band between them turns to skin and the cloth ends at 0.58. The skirt test must come
        // second: its cutY of 2 has just made each band skin, and it paints the bands down to 0.72
        // again, which the hem at 0.58 hides.
        if (rows[i + 1].y < cutY - 0.001f) rings[i].slot = kSkin;
        // Under a skirt the thighs wear its colour, so none shows through at the waist.
        if (p.skirt && rows[i + 1].y >= 0.6f) rings[i].slot = kTrousers;
    }
    // The leg starts at 0.96, above the trunk's lowest ring at 0.855, so the two overlap rather
    // than share vertices, and the top needs no cap.
    b.Tube(std::move(rings), false, true);
}

void Arm(Builder& b, const Shape& sh, bool left) {
    const Proportions& p = sh.p;
    const B shoulder = left ? B::LeftShoulder : B::RightShoulder, upper = left ? B::LeftUpperArm : B::RightUpperArm;
    const B lower = left ? B::LeftLowerArm : B::RightLowerArm, hand = left ? B::LeftHand : B::RightHand;
    // Rings are placed between the actual joints, so a change of arm length or shoulder width in
    // BindPositions carries over here without touching the table.
    const Vector3 S = sh.bone[Idx(upper)], E = sh.bone[Idx(lower)], Hd = sh.bone[Idx(hand)];
    const float L = p.limbs * sh.s;
    // Rings by share of the way down the arm: 0 the shoulder, 0.5 the elbow, 1 the wrist.
    struct Row {
        float t, rx, rz;
        BoneWeight w;
    };
    const Row rows[] = {
        {-0.05f, 0.036f, 0.04f, Wt(upper, 0.5f, shoulder, 0.5f)},
        {0.02f, 0.05f, 0.051f, Wt(upper, 0.8f, shoulder, 0.2f)},
        {0.17f, 0.047f, 0.048f, Wt(upper)},
        {0.33f, 0.042f, 0.043f, Wt(upper)},
        {0.44f, 0.039f, 0.04f, Wt(upper, 0.7f, lower, 0.3f)},
        {0.5f, 0.038f, 0.039f, Wt(upper, 0.5f, lower, 0.5f)},
        {0.56f, 0.038f, 0.04f, Wt(lower, 0.75f, upper, 0.25f)},
        {0.72f, 0.036f, 0.037f, Wt(lower)},
        {0.96f, 0.027f, 0.023f, Wt(lower, 0.7f, hand, 0.3f)},
        {1.01f, 0.026f, 0.022f, Wt(hand, 0.5f, lower, 0.5f)},
    };
    // Each half of the arm gets its own line, because the elbow sits slightly behind the shoulder
    // and wrist. The lerps must be unclamped: the first row, -0.05, becomes -0.1 and lands above
    // the shoulder, and the last, 1.01, becomes 1.02 and runs past the wrist into the hand.
    auto along = [&](float t) {
        if (t <= 0.5f) return Vector3::LerpUnclamped(S, E, t * 2.f);
        return Vector3::LerpUnclamped(E, Hd, (t - 0.5f) * 2.f);
    };
    std::vector<Ring> rings;
    for (const Row& r : rows) {
        // A sleeve reaches the first ring at or past its share. With sleeves at 0.5 the ring at
        // 0.44 is the last shirt ring, and its band runs on to the elbow ring at 0.5, which is
        // bare and not loosened.
        const int slot = r.t < p.sleeves ? kShirt : kSkin;
        // A sleeve stands a little off the arm.
        const float loose = slot == kShirt ? 1.08f : 1.f;
        rings.push_back(Level(along(r.t), r.rx * L * loose, r.rz * L * loose, 8, r.w, slot));
    }
    b.Tube(std::move(rings), true, true);
}

void Hand(Builder& b, const Shape& sh, bool left) {
    const B hand = left ? B::LeftHand : B::RightHand;
    const Vector3 wrist = sh.bone[Idx(hand)];
    // Hands follow limb thickness by half: limbs of 1.4 enlarge them by 1.2.
    const float s = sh.s * Mathf::Lerp(1.f, sh.p.limbs, 0.5f);
    const float side = left ? -1.f : 1.f;
    // Palms face the thighs: the hand is thin across x and wide along z.
    struct Row {
        float dy, rx, rz, dz;
    };
    const Row rows[] = {
        {0.01f, 0.019f, 0.032f, 0.f}, {-0.04f, 0.021f, 0.043f, 0.004f}, {-0.085f, 0.019f, 0.043f, 0.006f},
        {-0.13f, 0.015f, 0.037f, 0.004f}, {-0.165f, 0.011f, 0.028f, 0.f},
    };
    std::vector<Ring> rings;
    for (const Row& r : rows) {
        rings.push_back(Level(wrist + Vector3(0, r.dy, r.dz) * s, r.rx * s, r.rz * s, 8, Wt(hand), kSkin));
    }
    b.Tube(std::move(rings), false, true);
    // The thumb is a tube of its own that overlaps the palm. Negating side moves it toward the
    // body on both hands, and positive z puts it in front.
    std::vector<Ring> thumb;
    thumb.push_back(Level(wrist + Vector3(-side * 0.004f, -0.03f, 0.03f) * s, 0.012f * s, 0.013f * s, 6, Wt(hand), kSkin));
    thumb.push_back(Level(wrist + Vector3(-side * 0.01f, -0.065f, 0.048f) * s, 0.011f * s, 0.011f * s, 6, Wt(hand), kSkin));
    thumb.push_back(Level(wrist + Vector3(-side * 0.012f, -0.09f, 0.052f) * s, 0.008f * s, 0.008f * s, 6, Wt(hand), kSkin));
    b.Tube(std::move(thumb), false, true);
}

void Shoe(Builder& b, const Shape& sh, bool left) {
    const B foot = left ? B::LeftFoot : B::RightFoot, toes = left ? B::LeftToes : B::RightToes;
    const float x = sh.bone[Idx(foot)].x;
    const float s = sh.s;
    struct Row {
        float z, y, rx, ry;
        BoneWeight w;
    };
    // The rings run from heel to toe along z, and ry is a height here. Each y is slightly more
    // than its ry, so the soles lie 0.001 to 0.008 above the ground; change the two together or
    // the shoe sinks or floats. The even split at 0.095 lets the shoe bend near the toe joint at
    // 0.12.
    const Row rows[] = {
        {-0.075f, 0.05f, 0.038f, 0.042f, Wt(foot)},  {-0.04f, 0.058f, 0.045f, 0.056f, Wt(foot)},
        {0.03f, 0.048f, 0.049f, 0.046f, Wt(foot)},   {0.095f, 0.036f, 0.051f, 0.035f, Wt(foot, 0.5f, toes, 0.5f)},
        {0.155f, 0.03f, 0.047f, 0.028f, Wt(toes)},   {0.19f, 0.027f, 0.032f, 0.02f, Wt(toes)},
    };
    std::vector<Ring> rings;
    for (const Row& r : rows) {
        // The bone's x is already scaled and goes in as it is, while the table values are
        // multiplied by s.
        rings.push_back(Ellipse(Vector3(x, r.y * s, r.z * s), Vector3::right, Vector3::up, r.rx * s, r.ry * s,
                                8, r.w, kShoes));
    }
    b.Tube(std::move(rings), true, true);
}

// The head's outline by height above the head bone (man's measures): half-width, half-depth
// and how far forward the middle sits.
struct HeadRow {
    float y, rx, rz, zc;
};
// Rows must rise strictly in y, since HeadAt searches upward and divides by the gap between
// neighbours.
constexpr HeadRow kHead[] = {
    {-0.03f, 0.038f, 0.044f, 0.03f}, {0.0f, 0.057f, 0.07f, 0.02f},   {0.04f, 0.067f, 0.085f, 0.015f},
    {0.08f, 0.074f, 0.093f, 0.01f},  {0.115f, 0.078f, 0.097f, 0.005f}, {0.15f, 0.079f, 0.097f, 0.f},
    {0.185f, 0.072f, 0.09f, -0.005f}, {0.215f, 0.055f, 0.069f, -0.01f}, {0.235f, 0.025f, 0.032f, -0.012f},
};

// Interpolates the outline between rows and holds the end rows beyond them. For y 0.1, between
// 0.08 and 0.115, t is 0.57 and the half-width about 0.076. The early return also keeps t from
// going negative in the first gap.
HeadRow HeadAt(float y) {
    if (y <= kHead[0].y) return kHead[0];
    for (std::size_t i = 0; i + 1 < std::size(kHead); ++i) {
        if (y <= kHead[i + 1].y) {
            const float t = (y - kHead[i].y) / (kHead[i + 1].y - kHead[i].y);
            return {y, Mathf::Lerp(kHead[i].rx, kHead[i + 1].rx, t), Mathf::Lerp(kHead[i].rz, kHead[i + 1].rz, t),
                    Mathf::Lerp(kHead[i].zc, kHead[i + 1].zc, t)};
        }
    }
    return kHead[std::size(kHead) - 1];
}

void Head(Builder& b, const Shape& sh) {
    const Vector3 pivot = sh.bone[Idx(B::Head)];
    const float hs = sh.s * sh.p.head;
    std::vector<Ring> rings;
    for (const HeadRow& r : kHead) {
        rings.push_back(Level(pivot + Vector3(0, r.y, r.zc) * hs, r.rx * hs, r.rz * hs, 12, Wt(B::Head), kSkin));
    }
    b.Tube(std::move(rings), true, true);

    const Color dark(0.06f, 0.05f, 0.05f);
    // Gives the z of the face on its centre line, in unscaled head measures, so features follow
    // the outline if kHead changes. At 0.115 it is 0.005 + 0.097 = 0.102.
    auto front = [&](float y) {
        const HeadRow r = HeadAt(y);
        return r.zc + r.rz;
    };
    // Eyes on their own bones, so a look-at with eye weight turns them.
    for (bool left : {true, false}) {
        const float side = left ? -1.f : 1.f;
        const B eye = left ? B::LeftEye : B::RightEye;
        b.Box(pivot + Vector3(side * 0.03f, 0.115f, front(0.115f) - 0.012f) * hs, Vector3(0.012f, 0.013f, 0.008f) * hs,
              Color(0.95f, 0.95f, 0.95f), Wt(eye));
        // The pupil's front face lies at 0.102 and the white's at 0.098, so the dark box shows
        // 0.004 ahead of it. Both are weighted to the same eye bone and turn together.
        b.Box(pivot + Vector3(side * 0.03f, 0.114f, front(0.115f) - 0.006f) * hs, Vector3(0.0065f, 0.008f, 0.006f) * hs,
              dark, Wt(eye));
        b.Box(pivot + Vector3(side * 0.032f, 0.143f, front(0.143f) - 0.006f) * hs, Vector3(0.017f, 0.0035f, 0.006f) * hs,
              sh.p.hair, Wt(B::Head));
        b.Box(pivot + Vector3(side * 0.079f, 0.1f, -0.005f) * hs, Vector3(0.009f, 0.024f, 0.016f) * hs, Color::white,
              Wt(B::Head));
    }
    b.Box(pivot + Vector3(0, 0.045f, front(0.045f) - 0.007f) * hs, Vector3(0.02f, 0.004f, 0.006f) * hs,
          Color(0.6f, 0.3f, 0.3f), Wt(B::Head));
    // The nose: a small wedge off the face.
    const float fz = front(0.085f);
    // The four side faces share this apex, and the base corners sit 0.004 to 0.006 behind the
    // centre-line surface. No back face is built, as it would be inside the head.
    const int apex = b.Add(pivot + Vector3(0, 0.072f, fz + 0.022f) * hs, {0.5f, 0.5f}, Color::white, Wt(B::Head));
    const Vector3 base[4] = {{-0.011f, 0.1f, fz - 0.004f}, {0.011f, 0.1f, fz - 0.004f},
                             {0.015f, 0.064f, fz - 0.006f}, {-0.015f, 0.064f, fz - 0.006f}};
    int ids[4];
    for (int i = 0; i < 4; ++i) ids[i] = b.Add(pivot + base[i] * hs, {0, 0}, Color::white, Wt(B::Head));
    // A point behind the wedge, used only to tell Tri which way each side faces.
    const Vector3 mid = pivot + Vector3(0, 0.082f, fz - 0.02f) * hs;
    for (int i = 0; i < 4; ++i) {
        const int a = ids[i], c = ids[(i + 1) % 4];
        const Vector3 out = (b.v[a] + b.v[c] + b.v[apex]) / 3.f - mid;
        b.Tri(kSkin, a, c, apex, out);
    }
}

// Hair: a shell just off the skull from the hairline up, higher at the brow than behind;
// long hair falls to the shoulders at the back.
void Hair(Builder& b, const Shape& sh) {
    if (sh.p.bald) return;
    const Vector3 pivot = sh.bone[Idx(B::Head)];
    const float hs = sh.s * sh.p.head;
    const int sides = 12, levels = 5;
    // Lowest hair height behind, relative to the head bone. At head scale 1, -0.14 comes to 1.435
    // in the man's measures, level with the arm joints at 1.44.
    const float back = sh.p.longHair ? -0.14f : 0.03f;
    std::vector<Ring> rings;
    for (int j = 0; j < levels; ++j) {
        const float t = static_cast<float>(j) / (levels - 1);
        Ring r;
        r.color = sh.p.hair;
        r.slot = kSkin;
        Vector3 centre;
        for (int k = 0; k < sides; ++k) {
            const float a = kTau * static_cast<float>(k) / sides;
            const float toFront = (std::cos(a) + 1.f) * 0.5f;  // 1 at the face, 0 behind
            // The power keeps the hairline low until near the face: at the side toFront is 0.5,
            // which gives 0.35, so short hair starts at about 0.078 instead of halfway up at
            // 0.0975.
            const float line = Mathf::Lerp(back, 0.165f, std::pow(toFront, 1.5f));
            // Every column climbs from its own hairline to the same crown height. The square root
            // puts half of the climb into the first step and packs the other rings near the top,
            // where the skull closes in fastest.
            const float y = Mathf::Lerp(line, 0.238f, std::sqrt(t));
            // Below 0.05 the outline would narrow toward the neck; holding that row's size lets
            // long hair hang down instead of curling in under the jaw.
            HeadRow row = HeadAt(std::max(y, 0.05f));
            // The shell stands 8 percent off the skull, and long hair 14 percent at its lower
            // edge, tapering to 8 at the crown.
            const float puff = 1.08f + (sh.p.longHair ? 0.06f * (1.f - t) : 0.f);
            const Vector3 p(std::sin(a) * row.rx * puff, y + 0.012f * t, row.zc + std::cos(a) * row.rz * puff);
            BoneWeight w = Wt(B::Head);
            r.vs.push_back({pivot + p * hs, w});
            centre += pivot + p * hs;
        }
        // The points of a ring lie at different heights, so the centre is averaged from them; Tube
        // needs it for the texture rows, the facing of the bands and the direction of the crown's
        // cap.
        r.centre = centre / static_cast<float>(sides);
        rings.push_back(r);
    }
    b.Tube(std::move(rings), false, true);
}

}  // namespace

// Positions are in model space, not relative to a parent bone, with left at negative x. Arm length
// scales only the drop below the shoulder: at 1 the wrist is at 1.44 - 0.535 = 0.905.
std::array<Vector3, Avatar::kBoneCount> BindPositions(const Proportions& p) {
    const float s = p.height / kManHeight;
    // A thick trunk (the heavy build) carries its arms further out, clear of the belly.
    const float W = p.shoulders * Mathf::Lerp(1.f, p.girth, 0.8f), H = p.hips, A = p.armLength;
    std::array<Vector3, Avatar::kBoneCount> b{};
    auto set = [&](B bone, float x, float y, float z) { b[static_cast<std::size_t>(bone)] = Vector3(x, y, z) * s; };
    set(B::Hips, 0, 0.98f, 0);
    set(B::Spine, 0, 1.08f, 0);
    set(B::Chest, 0, 1.22f, 0);
    set(B::UpperChest, 0, 1.35f, 0);
    set(B::Neck, 0, 1.49f, 0);
    // A bigger head (a child's) grows upward from the neck, so the body below stays put.
    set(B::Head, 0, 1.575f, 0);
    for (bool left : {true, false}) {
        const float x = left ? -1.f : 1.f;
        // This depends on the enum order: shoulder, upper arm, lower arm and hand must be
        // consecutive, with the right four straight after the left four, and the same for the leg
        // bones.
        const int o = left ? 0 : 4;
        auto arm = [&](int i) { return static_cast<B>(static_cast<int>(B::LeftShoulder) + o + i); };
        auto leg = [&](int i) { return static_cast<B>(static_cast<int>(B::LeftUpperLeg) + o + i); };
        set(arm(0), x * 0.035f, 1.44f, 0);
        set(arm(1), x * 0.175f * W, 1.44f, 0);
        set(arm(2), x * 0.195f * W, 1.44f - 0.285f * A, -0.012f);
        set(arm(3), x * 0.205f * W, 1.44f - 0.535f * A, 0);
        set(leg(0), x * 0.092f * H, 0.93f, 0);
        set(leg(1), x * 0.092f * H, 0.51f, 0.006f);
        set(leg(2), x * 0.092f * H, 0.085f, -0.012f);
        set(leg(3), x * 0.092f * H, 0.025f, 0.12f);
    }
    const float hs = p.head;
    const Vector3 head = b[static_cast<std::size_t>(B::Head)];
    // The eyes bypass set because their offset also scales with the head, while the head position
    // is already scaled. The 0.03 and 0.115 match the eye boxes in Head, so the eyes turn about
    // nearly their own middle.
    b[static_cast<std::size_t>(B::LeftEye)] = head + Vector3(-0.03f, 0.115f, 0.085f) * (s * hs);
    b[static_cast<std::size_t>(B::RightEye)] = head + Vector3(0.03f, 0.115f, 0.085f) * (s * hs);
    return b;
}

std::shared_ptr<Mesh> BuildMesh(const Proportions& p) {
    Shape sh{p, BindPositions(p), p.height / kManHeight};
    Builder b;
    Trunk(b, sh);
    if (p.skirt) Skirt(b, sh);
    for (bool left : {true, false}) {
        Leg(b, sh, left);
        Arm(b, sh, left);
        Hand(b, sh, left);
        Shoe(b, sh, left);
    }
    Head(b, sh);
    Hair(b, sh);

    auto mesh = std::make_shared<Mesh>("Humanoid");
    mesh->SetVertices(std::move(b.v));
    mesh->SetUVs(std::move(b.uv));
    mesh->SetColors(std::move(b.col));
    mesh->SetBoneWeights(std::move(b.w));
    mesh->SetSubMeshCount(kSlotCount);
    // Empty slots are set as well, so that a sub-mesh's index stays equal to its material slot.
    // Normals are computed from the triangles and so have to wait until after this loop.
    for (int i = 0; i < kSlotCount; ++i) mesh->SetTriangles(std::move(b.tris[static_cast<std::size_t>(i)]), i);
    mesh->RecalculateNormals();
    std::vector<Matrix4x4> bind;
    // A bind pose is the inverse of the bone's bind transform. Here that is only a translation, so
    // the skeleton must bind unrotated at these same positions. The list follows bone order, as
    // the weights index it by bone number.
    for (const Vector3& pos : sh.bone) bind.push_back(Matrix4x4::Translate(pos * -1.f));
    mesh->SetBindposes(std::move(bind));
    return mesh;
}

}  // namespace Humanoid
