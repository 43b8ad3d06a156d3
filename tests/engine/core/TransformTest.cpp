/*
 * Checks a transform's arithmetic and hierarchy, and above all that the values it keeps between
 * writes never go stale. The plain tests compare poses with results worked out by hand. The
 * table-driven ones build a small tree, read it so that matrices, poses or versions are kept, run
 * one row's writes, and compare with a value rebuilt from local poses or with the latest version.
 * Others cover the record of recent writes, the reports to a watcher, and copies, which must share
 * nothing kept with their original.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

class TransformTest : public EngineFixture {
protected:
    // Parents with false, so the new transform keeps its local pose and sits at the parent's
    // origin until a test places it.
    Transform* Make(const char* name, Transform* parent = nullptr) {
        Transform* t = GameObject::Create(name)->transform();
        if (parent) t->SetParent(parent, false);
        return t;
    }
};

// Allows a distance of 1e-4 for rounding in results worked out by hand. The tests of kept values
// compare exactly instead.
void ExpectNear(Vector3 a, Vector3 b) { EXPECT_LT(Vector3::Distance(a, b), 1e-4f) << a.x << "," << a.y << "," << a.z; }

TEST_F(TransformTest, worldPoseComposesThroughParents) {
    Transform* root = Make("root");
    root->SetPosition({10, 0, 0});
    root->SetRotation(Quaternion::Euler(0, 90, 0));
    root->SetLocalScale({2, 2, 2});
    Transform* child = Make("child", root);
    child->SetLocalPosition({0, 0, 1});
    // Scale, then turn, then move: (0,0,1) doubles to (0,0,2), a yaw of 90 takes +z to +x and
    // gives (2,0,0), and the root's (10,0,0) makes it (12,0,0).
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(root->InverseTransformPoint(child->position()), {0, 0, 1});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    child->SetPosition({10, 4, 0});
    // The world offset from the root is (0,4,0). The yaw leaves the up axis alone and the scale of
    // 2 halves it, hence (0,2,0).
    ExpectNear(child->localPosition(), {0, 2, 0});
}

TEST_F(TransformTest, setParentKeepsWorldPoseOrLocalPoseAsAsked) {
    Transform* a = Make("a");
    a->SetPosition({5, 0, 0});
    Transform* b = Make("b");
    b->SetPosition({1, 1, 1});
    b->SetParent(a, true);
    ExpectNear(b->position(), {1, 1, 1});
    // The world pose is kept, so the local one is worked out anew: (1,1,1) less the parent's
    // (5,0,0) is (-4,1,1).
    ExpectNear(b->localPosition(), {-4, 1, 1});
    Transform* c = Make("c");
    c->SetPosition({1, 1, 1});
    c->SetParent(a, false);
    // The local (1,1,1) is kept this time, so the parent's offset of 5 is added and the object
    // moves in the world.
    ExpectNear(c->position(), {6, 1, 1});
}

TEST_F(TransformTest, directionsAndPointsRoundTrip) {
    Transform* t = Make("t");
    t->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(30, 45, 10));
    // Uneven scale together with a turn on three axes: an inverse that undid the steps in the
    // wrong order would not give the point back.
    t->SetLocalScale({1, 2, 3});
    const Vector3 p(0.3f, -2, 7);
    ExpectNear(t->InverseTransformPoint(t->TransformPoint(p)), p);
    ExpectNear(t->InverseTransformDirection(t->TransformDirection(p)), p);
    ExpectNear(t->InverseTransformVector(t->TransformVector(p)), p);
    ExpectNear(t->localToWorldMatrix().MultiplyPoint3x4(p), t->TransformPoint(p));
}

TEST_F(TransformTest, translateRotateAndLookAt) {
    Transform* t = Make("t");
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    // Without a space given, the move follows the object's own axes: its forward is world +x after
    // the yaw, so 2 along z ends at (2,0,0).
    t->Translate({0, 0, 2});
    ExpectNear(t->position(), {2, 0, 0});
    t->Translate({0, 0, 2}, Space::World);
    ExpectNear(t->position(), {2, 0, 2});
    t->LookAt(Vector3(2, 0, 10));
    // The target (2,0,10) lies straight ahead of (2,0,2) along world z, so the earlier yaw must be
    // gone.
    ExpectNear(t->forward(), {0, 0, 1});
    t->SetPosition({1, 0, 0});
    t->RotateAround(Vector3::zero, Vector3::up, 90);
    // A turn of 90 about up takes +z to +x, and by the same sense +x to -z.
    ExpectNear(t->position(), {0, 0, -1});
}

TEST_F(TransformTest, findChildrenByNameAndPathAndKeepSiblingOrder) {
    Transform* root = Make("root");
    Transform* a = Make("a", root);
    Transform* b = Make("b", root);
    Transform* deep = Make("deep", a);
    EXPECT_EQ(root->Find("b"), b);
    // Each slash goes down one level, so a grandchild is found only when its parent is named too.
    EXPECT_EQ(root->Find("a/deep"), deep);
    EXPECT_EQ(root->Find("deep"), nullptr);  // direct children only
    EXPECT_EQ(root->GetChild(0), a);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
    // Moving b to the front pushes a from index 0 to 1.
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // An index past the last child gives null, so callers can probe without checking the count
    // first.
    EXPECT_EQ(root->GetChild(5), nullptr);
    EXPECT_EQ(deep->root(), root);
    EXPECT_TRUE(deep->IsChildOf(root));
}

TEST_F(TransformTest, refusesToParentUnderItsOwnChild) {
    Transform* root = Make("root");
    Transform* child = Make("child", root);
    // Accepting this would close a loop, and a walk up the parents, such as Fresh below, would
    // never end. The call leaves the hierarchy as it was and logs an error.
    root->SetParent(child);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_FALSE(errors.empty());
}

TEST_F(TransformTest, versionChangesWhenAnAncestorMoves) {
    Transform* root = Make("root");
    Transform* child = Make("child", root);
    // The child itself is never written here: its version has to take in writes to its ancestors.
    const auto v = child->version();
    root->SetPosition({1, 0, 0});
    EXPECT_NE(child->version(), v);
}

// Subsystems that were in step at some version ask which transforms were written since:
// every write, in order, or nothing when they cannot all be named.
TEST_F(TransformTest, writtenSinceNamesEveryWriteOrNothing) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    const std::uint64_t since = Transform::latestVersion();
    // Two different answers: a result with a count of 0 means nothing was written, while an empty
    // result means the writes cannot be listed and the caller must assume any transform changed.
    auto none = Transform::WrittenSince(since);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->count, 0);

    a->SetPosition({1, 0, 0});
    b->SetLocalScale({2, 2, 2});
    a->SetLocalEulerAngles({0, 90, 0});
    auto three = Transform::WrittenSince(since);
    ASSERT_TRUE(three);
    // The list runs from the oldest write to the newest and does not merge repeats, so a shows up
    // twice.
    ASSERT_EQ(three->count, 3);
    EXPECT_EQ(three->list[0], a);
    EXPECT_EQ(three->list[1], b);
    EXPECT_EQ(three->list[2], a);

    // As many as are kept, then one more.
    const std::uint64_t full = Transform::latestVersion();
    // Fills the record exactly. The first pass writes the zero position that b already has and
    // still counts, so a write is recorded whether or not the value changes.
    for (int i = 0; i < Transform::kRecentWrites; ++i) b->SetLocalPosition({0, 0, float(i)});
    auto kept = Transform::WrittenSince(full);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->count, Transform::kRecentWrites);
    // Now kRecentWrites + 1 writes follow full, and the oldest has dropped out. Asking from full +
    // 1 leaves that one out, so the rest can still be named.
    a->SetPosition({2, 0, 0});
    EXPECT_FALSE(Transform::WrittenSince(full));
    EXPECT_TRUE(Transform::WrittenSince(full + 1));

    // A write made on another thread cannot be named here.
    const std::uint64_t before = Transform::latestVersion();
    // The transform dies with its thread, so a list holding its address would point at nothing by
    // the time it is read here. The answer has to be empty instead.
    std::thread([] {
        Transform loose;
        loose.SetPosition({5, 5, 5});
    }).join();
    EXPECT_FALSE(Transform::WrittenSince(before));
    a->SetPosition({3, 0, 0});
    // Each write raises the version by one, so this asks for the last write alone. The window no
    // longer reaches back to the other thread's write, and naming works again.
    auto after = Transform::WrittenSince(Transform::latestVersion() - 1);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->list[0], a);
}


// The world matrix is kept between writes; every kind of write along the chain must show in
// it at once, as a matrix built from scratch would.
Matrix4x4 Fresh(const Transform* t) {
    // Uses local values only and climbs to the root by recursion, so no kept matrix can slip into
    // the expected value. The parent's matrix stands on the left, so the local one applies to a
    // point first.
    const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? Fresh(t->parent()) * local : local;
}

struct MatrixCase {
    const char* name;
    // A plain function pointer is enough because the rows capture nothing: they reach the tree
    // through the arguments alone. The matrix and pose tables share this type.
    void (*write)(Transform* root, Transform* mid, Transform* leaf, Transform* other);
};

// One test runs a row once and another runs it three times on the same tree, so a row must also
// work on its own result, for instance unparenting a middle that has no parent any more.
const MatrixCase kMatrixWrites[] = {
    {"rootMoved", [](Transform* r, Transform*, Transform*, Transform*) { r->SetPosition({3, 4, 5}); }},
    {"middleTurned", [](Transform*, Transform* m, Transform*, Transform*) { m->SetLocalEulerAngles({0, 30, 0}); }},
    {"middleScaled", [](Transform*, Transform* m, Transform*, Transform*) { m->SetLocalScale({2, 1, 3}); }},
    {"leafMoved", [](Transform*, Transform*, Transform* l, Transform*) { l->SetLocalPosition({0, 0, 7}); }},
    {"middleGivenAnotherParent", [](Transform*, Transform* m, Transform*, Transform* o) { m->SetParent(o, false); }},
    {"middleUnparented", [](Transform*, Transform* m, Transform*, Transform*) { m->SetParent(nullptr, false); }},
    {"otherParentMovedAfterTheMove", [](Transform*, Transform* m, Transform*, Transform* o) {
         m->SetParent(o, false);
         (void)m->localToWorldMatrix();
         // The middle's matrix was just kept under its new parent, so this write must reach it
         // through the new link and not the old one.
         o->SetPosition({-8, 0, 2});
     }},
    // The matrices along the chain are kept one by one: reads part way up must not leave
    // the leaf's matrix looking fresh.
    {"middleReadBetweenTwoRootMoves", [](Transform* r, Transform* m, Transform*, Transform*) {
         r->SetPosition({1, 2, 3});
         (void)m->localToWorldMatrix();
         // In the single-write test the leaf has to end at (4,5,6) + (0,2,0) + (0,0,1) = (4,7,7).
         // A leaf left at the first move would show (1,4,4).
         r->SetPosition({4, 5, 6});
     }},
    {"leafReadThenMiddleScaledThenRootTurned", [](Transform* r, Transform* m, Transform* l, Transform*) {
         m->SetLocalScale({1, 2, 1});
         (void)l->localToWorldMatrix();
         (void)r->localToWorldMatrix();
         // Reading the leaf made the whole chain fresh again, so this turn must mark the middle
         // and the leaf out of date a second time.
         r->SetRotation(Quaternion::Euler(0, 20, 0));
     }},
    {"middleGivenAnotherParentKeepingItsWorldPose", [](Transform*, Transform* m, Transform*, Transform* o) { m->SetParent(o, true); }},
    {"otherReadThenMiddleGivenIt", [](Transform*, Transform* m, Transform*, Transform* o) {
         (void)o->localToWorldMatrix();
         // The new parent's matrix is fresh at this point, but the middle's and the leaf's were
         // built from the old root. A fresh parent must not make them pass as fresh.
         m->SetParent(o, false);
     }},
    {"rootLetGoOfItsChildren", [](Transform* r, Transform*, Transform*, Transform*) { r->DetachChildren(); }},
    {"middleSwitchedOffThenMoved", [](Transform*, Transform* m, Transform*, Transform*) {
         m->gameObject()->SetActive(false);
         // An inactive object takes no part in the frame, yet a write to it must still show in the
         // leaf below.
         m->SetLocalPosition({0, -3, 0});
     }},
    {"rootScaledWhileTheMiddleIsOff", [](Transform* r, Transform* m, Transform* l, Transform*) {
         m->gameObject()->SetActive(false);
         (void)l->localToWorldMatrix();
         // The write has to travel through a switched-off middle to reach the leaf, and must not
         // be lost when the middle comes back on.
         r->SetLocalScale({2, 2, 2});
         m->gameObject()->SetActive(true);
     }},
    {"somethingElseMoved", [](Transform*, Transform*, Transform*, Transform* o) { o->SetPosition({1, 1, 1}); }},
    // Each transform keeps its own local TRS as well: writes of the local pose at each level
    // must show, and so must a write of the very same value.
    {"leafTurned", [](Transform*, Transform*, Transform* l, Transform*) { l->SetLocalEulerAngles({5, 0, 70}); }},
    {"leafScaled", [](Transform*, Transform*, Transform* l, Transform*) { l->SetLocalScale({0.5f, 3, -1}); }},
    {"leafTurnedInTheWorld", [](Transform*, Transform*, Transform* l, Transform*) { l->SetRotation(Quaternion::Euler(0, 10, 0)); }},
    {"leafPlacedInTheWorld", [](Transform*, Transform*, Transform* l, Transform*) { l->SetPosition({9, -2, 4}); }},
    {"rootScaledFlat", [](Transform* r, Transform*, Transform*, Transform*) { r->SetLocalScale({1, 0, 1}); }},
    {"sameValuesWrittenAtEachLevel", [](Transform* r, Transform* m, Transform* l, Transform*) {
         r->SetLocalPosition(r->localPosition());
         m->SetLocalRotation(m->localRotation());
         l->SetLocalScale(l->localScale());
     }},
    {"leafGivenAnotherParentKeepingItsWorldPose", [](Transform*, Transform*, Transform* l, Transform* o) { l->SetParent(o, true); }},
    {"leafMovedThenItsParentTurned", [](Transform*, Transform* m, Transform* l, Transform*) {
         l->SetLocalPosition({2, 0, 0});
         (void)l->localToWorldMatrix();
         // The leaf's own local TRS is still good here; only its parent's matrix changed. Keeping
         // the two apart must not hide the change from the product.
         m->Rotate({0, 0, 40});
     }},
    {"middleTurnedThenLeafTurned", [](Transform*, Transform* m, Transform* l, Transform*) {
         m->Rotate({0, 25, 0});
         (void)l->localToWorldMatrix();
         // The opposite case: the parent's matrix is still good and only the leaf's local TRS has
         // to be rebuilt.
         l->Rotate({15, 0, 0});
     }},
};

class TransformMatrix : public TransformTest, public testing::WithParamInterface<MatrixCase> {};

TEST_P(TransformMatrix, aKeptWorldMatrixFollowsEveryWriteAlongTheChain) {
    Transform* root = Make("root");
    root->SetPosition({1, 0, 0});
    Transform* mid = Make("mid", root);
    mid->SetLocalPosition({0, 2, 0});
    Transform* leaf = Make("leaf", mid);
    leaf->SetLocalPosition({0, 0, 1});
    Transform* other = Make("other");
    // Placed and turned unlike the root, so a middle still tied to the wrong parent gives a
    // clearly different matrix.
    other->SetPosition({0, 10, 0});
    other->SetRotation(Quaternion::Euler(0, 0, 45));
    (void)leaf->localToWorldMatrix();  // kept from here on
    GetParam().write(root, mid, leaf, other);
    // Compared exactly, so the kept matrix must come from the same multiplications in the same
    // order as Fresh, not merely land close to it.
    const Matrix4x4 got = leaf->localToWorldMatrix(), want = Fresh(leaf);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(got(r, c), want(r, c)) << r << "," << c;
    }
    // Only near, since position() need not go through the matrix and may round differently.
    ExpectNear(got.MultiplyPoint3x4(Vector3::zero), leaf->position());
}

// The same writes made frame after frame, with reads in between at every level: each
// transform's matrix (built from its kept local TRS and its parent's matrix) must be the
// fresh one every time.
TEST_P(TransformMatrix, everyMatrixAlongTheChainFollowsRepeatedWrites) {
    Transform* root = Make("root");
    root->SetPositionAndRotation({1, 0, 0}, Quaternion::Euler(0, 15, 0));
    Transform* mid = Make("mid", root);
    mid->SetLocalPosition({0, 2, 0});
    mid->SetLocalScale({1, 1.5f, 1});
    Transform* leaf = Make("leaf", mid);
    leaf->SetLocalPosition({0, 0, 1});
    leaf->SetLocalEulerAngles({0, 0, 30});
    Transform* other = Make("other");
    other->SetPosition({0, 10, 0});
    other->SetRotation(Quaternion::Euler(0, 0, 45));
    // Checks all four transforms twice, through the matrix read in place and through the copy, so
    // a fault in one way of reading is not hidden by the other.
    auto expectFresh = [&](int round) {
        // Read in place first, leaf first: the ones above are made on the way up.
        for (Transform* t : {leaf, mid, root, other}) {
            const Matrix4x4& kept = t->worldMatrix();
            const Matrix4x4 want = Fresh(t);
            // Compares bytes, which is stricter than the == of the test above: 0 and -0 count as
            // different here.
            EXPECT_TRUE(std::memcmp(&kept, &want, sizeof(Matrix4x4)) == 0) << t->name() << " in place, in round " << round;
        }
        for (Transform* t : {root, mid, leaf, other}) {
            const Matrix4x4 got = t->localToWorldMatrix(), want = Fresh(t);
            EXPECT_TRUE(std::memcmp(&got, &want, sizeof(Matrix4x4)) == 0) << t->name() << " in round " << round;
        }
    };
    expectFresh(0);
    for (int round = 1; round <= 3; ++round) {
        // Writes that turn or move by an amount add up over the rounds: a middle given Rotate by
        // 40 about z stands at 40, then 80, then 120.
        GetParam().write(root, mid, leaf, other);
        expectFresh(round);
        root->Rotate({0, 7, 0});  // the next frame's turn of the whole rig
        expectFresh(round);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TransformMatrix, testing::ValuesIn(kMatrixWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// position() and rotation() below a parent are kept between writes as the matrix is: after
// every kind of write along the chain each must equal, to the bit, one worked out afresh.
Vector3 FreshPosition(const Transform* t) {
    // Goes through the parent's TransformPoint instead of recursing on positions, so the expected
    // value depends on the parent converting points correctly. A transform without a parent has
    // its local position as its world one.
    return t->parent() ? t->parent()->TransformPoint(t->localPosition()) : t->localPosition();
}
// Multiplies the local rotations from the root down, parent on the left, without asking any
// transform above for its kept world rotation.
Quaternion FreshRotation(const Transform* t) {
    return t->parent() ? FreshRotation(t->parent()) * t->localRotation() : t->localRotation();
}
void ExpectFreshPose(const Transform* t) {
    // The kept value is read before the expected one is worked out, because that calls into the
    // parent and could freshen what is being tested.
    const Vector3 p = t->position(), wantP = FreshPosition(t);
    const Quaternion q = t->rotation(), wantQ = FreshRotation(t);
    EXPECT_EQ(p.x, wantP.x) << t->name();
    EXPECT_EQ(p.y, wantP.y) << t->name();
    EXPECT_EQ(p.z, wantP.z) << t->name();
    EXPECT_EQ(q.x, wantQ.x) << t->name();
    EXPECT_EQ(q.y, wantQ.y) << t->name();
    EXPECT_EQ(q.z, wantQ.z) << t->name();
    EXPECT_EQ(q.w, wantQ.w) << t->name();
}

// Shares the row type with the matrix table but is run against position() and rotation(). The rows
// also include a change of sibling order, which must leave every pose as it was.
const MatrixCase kPoseWrites[] = {
    {"rootMoved", [](Transform* r, Transform*, Transform*, Transform*) { r->SetPosition({3, 4, 5}); }},
    {"rootTurned", [](Transform* r, Transform*, Transform*, Transform*) { r->SetRotation(Quaternion::Euler(10, 20, 30)); }},
    {"middleTurned", [](Transform*, Transform* m, Transform*, Transform*) { m->SetLocalEulerAngles({0, 30, 0}); }},
    {"middleScaled", [](Transform*, Transform* m, Transform*, Transform*) { m->SetLocalScale({2, 1, 3}); }},
    {"leafMoved", [](Transform*, Transform*, Transform* l, Transform*) { l->SetLocalPosition({0, 0, 7}); }},
    {"leafPlacedInTheWorld", [](Transform*, Transform*, Transform* l, Transform*) {
         // The world pose goes in, but position() must return exactly what the resulting local
         // pose yields under the parent, which rounding may set slightly apart from the 5, 5, 5
         // passed in.
         l->SetPositionAndRotation({5, 5, 5}, Quaternion::Euler(0, 90, 0));
     }},
    {"middleGivenAnotherParentKeepingItsLocalPose", [](Transform*, Transform* m, Transform*, Transform* o) { m->SetParent(o, false); }},
    {"middleGivenAnotherParentKeepingItsWorldPose", [](Transform*, Transform* m, Transform*, Transform* o) { m->SetParent(o, true); }},
    {"middleUnparented", [](Transform*, Transform* m, Transform*, Transform*) { m->SetParent(nullptr, false); }},
    {"middleMovedToTheFrontOfItsSiblings", [](Transform*, Transform* m, Transform*, Transform*) { m->SetAsFirstSibling(); }},
    {"rootLetGoOfItsChildren", [](Transform* r, Transform*, Transform*, Transform*) { r->DetachChildren(); }},
    {"otherParentMovedAfterTheMove", [](Transform*, Transform* m, Transform* l, Transform* o) {
         m->SetParent(o, false);
         (void)l->position();
         (void)l->rotation();
         // Two writes follow the leaf's reads. The first already makes the kept pose out of date,
         // and the turn after it must still be in the result.
         o->SetPosition({-8, 0, 2});
         o->Rotate({0, 0, 15});
     }},
    {"middleReadBetweenTwoRootMoves", [](Transform* r, Transform* m, Transform*, Transform*) {
         r->SetPosition({1, 2, 3});
         (void)m->position();
         r->SetPosition({4, 5, 6});
     }},
    {"somethingElseMoved", [](Transform*, Transform*, Transform*, Transform* o) { o->SetPosition({1, 1, 1}); }},
};

class TransformPose : public TransformTest, public testing::WithParamInterface<MatrixCase> {};

TEST_P(TransformPose, aKeptWorldPoseFollowsEveryWriteAlongTheChain) {
    Transform* root = Make("root");
    root->SetPositionAndRotation({1, 0, 0}, Quaternion::Euler(0, 0, 33));
    root->SetLocalScale({1.5f, 1.5f, 1.5f});
    Transform* mid = Make("mid", root);
    mid->SetLocalPosition({0, 2, 0});
    mid->SetLocalEulerAngles({12, 0, 0});
    Make("midSibling", root);
    Transform* leaf = Make("leaf", mid);
    leaf->SetLocalPosition({0, 0, 1});
    Transform* other = Make("other");
    other->SetPosition({0, 10, 0});
    other->SetRotation(Quaternion::Euler(0, 0, 45));
    // Every transform is read, not only the leaf, so each holds a kept pose that the write can
    // leave stale.
    for (Transform* t : {root, mid, leaf, other}) {
        (void)t->position();  // kept from here on
        (void)t->rotation();
    }
    GetParam().write(root, mid, leaf, other);
    // A row may have put the middle under other, which comes last here, so reading the middle
    // first must bring its new parent up to date by itself.
    for (Transform* t : {root, mid, leaf, other}) ExpectFreshPose(t);
}

INSTANTIATE_TEST_SUITE_P(Table, TransformPose, testing::ValuesIn(kPoseWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy's pose is its own from the start, and follows its own parents.
TEST_F(TransformTest, aCopiedTreeKeepsNoPoseOfTheOriginal) {
    Transform* root = Make("root");
    root->SetPosition({1, 2, 3});
    Transform* leaf = Make("leaf", root);
    leaf->SetLocalPosition({0, 1, 0});
    (void)leaf->position();
    (void)leaf->rotation();
    // Copied after the leaf's pose was read, so the original holds kept values that the copy could
    // wrongly take over.
    GameObject* copy = Object::Instantiate(root->gameObject());
    Transform* copiedLeaf = copy->transform()->GetChild(0);
    // Checked before anything in the copy is written, when a pose carried over from the original
    // would not have been replaced yet.
    ExpectFreshPose(copiedLeaf);
    copy->transform()->SetPositionAndRotation({-4, 0, 0}, Quaternion::Euler(0, 45, 0));
    ExpectFreshPose(copiedLeaf);
    // The copy's root has moved by now; the original leaf must not follow it and stays at (1,2,3)
    // + (0,1,0) = (1,3,3).
    ExpectFreshPose(leaf);
    ExpectNear(leaf->position(), {1, 3, 3});
}

// A copy takes the original's local pose as it stands, whatever matrices either kept.
TEST_F(TransformTest, aCopiedTreeBuildsItsOwnMatrices) {
    Transform* root = Make("root");
    root->SetPosition({1, 2, 3});
    Transform* leaf = Make("leaf", root);
    leaf->SetLocalPosition({0, 1, 0});
    leaf->SetLocalScale({2, 2, 2});
    (void)leaf->localToWorldMatrix();
    // Written after the matrix was kept, so at the moment of copying that matrix is out of date.
    // The copy must start from the local pose with this turn in it.
    leaf->SetLocalEulerAngles({0, 60, 0});
    GameObject* copy = Object::Instantiate(root->gameObject());
    Transform* copiedLeaf = copy->transform()->GetChild(0);
    // Round 0 looks at the copy as it was made, and round 1 after its root was moved and turned at
    // the end of round 0.
    for (int round = 0; round < 2; ++round) {
        for (const Transform* t : {root, leaf, copy->transform(), copiedLeaf}) {
            const Matrix4x4 got = t->localToWorldMatrix(), want = Fresh(t);
            EXPECT_TRUE(std::memcmp(&got, &want, sizeof(Matrix4x4)) == 0) << t->name() << " in round " << round;
        }
        copy->transform()->SetPositionAndRotation({-4, 0, 0}, Quaternion::Euler(0, 45, 0));
    }
}

// version() is kept between writes too: a write at or above an object must show in it (and
// in everything below) however the reads and writes before it went; writes elsewhere must not.
struct VersionCase {
    const char* name;
    void (*write)(Transform* root, Transform* mid, Transform* leaf, Transform* other);
    // Whether the row writes the leaf or something above it. Sibling order counts as such a write,
    // while a write to the leaf's child or to an unrelated tree does not.
    bool leafMoves;
};

const VersionCase kVersionWrites[] = {
    {"rootMoved", [](Transform* r, Transform*, Transform*, Transform*) { r->SetPosition({3, 4, 5}); }, true},
    {"middleTurned", [](Transform*, Transform* m, Transform*, Transform*) { m->SetLocalEulerAngles({0, 30, 0}); }, true},
    {"leafScaled", [](Transform*, Transform*, Transform* l, Transform*) { l->SetLocalScale({2, 2, 2}); }, true},
    {"siblingOrderSet", [](Transform*, Transform* m, Transform*, Transform*) { m->SetAsFirstSibling(); }, true},
    {"otherMoved", [](Transform*, Transform*, Transform*, Transform* o) { o->SetPosition({1, 1, 1}); }, false},
    {"tipMoved", [](Transform*, Transform*, Transform* l, Transform*) { l->GetChild(0)->SetLocalPosition({0, 1, 0}); }, false},
    {"middleReadBetweenTwoRootMoves", [](Transform* r, Transform* m, Transform*, Transform*) {
         r->SetPosition({1, 2, 3});
         (void)m->version();
         // The leaf has not been read since the first move, although the middle has. Its version
         // must still rise to that of this second move.
         r->SetPosition({4, 5, 6});
     }, true},
    {"leafReadThenMiddleMovedThenRootMoved", [](Transform* r, Transform* m, Transform* l, Transform*) {
         m->SetLocalPosition({0, 3, 0});
         (void)l->version();
         (void)r->version();
         m->SetLocalPosition({0, 4, 0});
         // The middle is already out of date when the root is written. The new version must reach
         // the leaf all the same, though the walk down meets a stale transform on its way.
         r->SetPosition({0, 0, 9});
     }, true},
    {"middleGivenAnOlderParent", [](Transform*, Transform* m, Transform*, Transform* o) { m->SetParent(o, false); }, true},
    {"otherParentMovedAfterTheMove", [](Transform*, Transform* m, Transform* l, Transform* o) {
         m->SetParent(o, false);
         (void)l->version();
         o->SetPosition({-8, 0, 2});
     }, true},
};

class TransformVersion : public TransformTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(TransformVersion, aKeptVersionFollowsEveryWriteAlongTheChainOnly) {
    // Made before the others, which makes it the older parent of the row that moves the middle
    // under it: the leaf's version must rise even so.
    Transform* other = Make("other");
    Transform* root = Make("root");
    Transform* mid = Make("mid", root);
    Transform* leaf = Make("leaf", mid);
    Transform* tip = Make("tip", leaf);
    // The middle was made first and so already leads its siblings, yet the row that moves it to
    // the front expects the call to count as a write.
    Make("midSibling", root);
    for (Transform* t : {other, root, mid, leaf, tip}) (void)t->version();  // kept from here on
    const std::uint64_t before = leaf->version();
    GetParam().write(root, mid, leaf, other);
    if (GetParam().leafMoves) {
        // Each such row ends with a write at or above the leaf, so the leaf and the tip must carry
        // that very number, not just a changed one.
        EXPECT_EQ(leaf->version(), Transform::latestVersion());
        EXPECT_EQ(tip->version(), Transform::latestVersion());
    } else {
        EXPECT_EQ(leaf->version(), before);
        // Only a lower bound, because one of these rows writes the tip itself and raises its
        // version while the leaf's stays put.
        EXPECT_GE(tip->version(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TransformVersion, testing::ValuesIn(kVersionWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// A watched transform is reported the first time it or an ancestor is written after it was
// last fresh: each write walks down through the fresh ones only, a transform before its
// children's branches, the children in sibling order.
struct MoveReportCase {
    const char* name;
    // Takes no a2 or b1: they are never written directly and only turn up in the reports when
    // something above them is.
    void (*writes)(Transform* root, Transform* a, Transform* a1, Transform* b);
    // Names in the order the reports arrive. One name can occur twice if its transform was read
    // again between two writes.
    std::vector<std::string> reported;
};

// The tree has a and b under root, a1 and a2 under a, and b1 under b.
const MoveReportCase kMoveReports[] = {
    {"theRootWrittenReportsTheTreeInOrder", [](Transform* r, Transform*, Transform*, Transform*) { r->SetPosition({1, 0, 0}); },
     {"root", "a", "a1", "a2", "b", "b1"}},
    {"aBranchWrittenReportsItAlone", [](Transform*, Transform* a, Transform*, Transform*) { a->SetLocalPosition({0, 1, 0}); },
     {"a", "a1", "a2"}},
    {"aSecondWriteBelowReportsNothingMore",
     [](Transform*, Transform* a, Transform* a1, Transform*) {
         a->SetLocalPosition({0, 1, 0});
         // The write to a has already reported a1, and nothing read it since, so this one adds
         // nothing.
         a1->SetLocalPosition({0, 2, 0});
     },
     {"a", "a1", "a2"}},
    {"aPartReadAgainIsReportedAgainAlone",
     [](Transform* r, Transform*, Transform* a1, Transform*) {
         r->SetPosition({1, 0, 0});
         (void)a1->version();  // fresh again, and so are the ones above it
         // Only root, a and a1 are fresh again. The walk skips a2, b and b1, so three reports
         // follow the first six.
         r->SetPosition({2, 0, 0});
     },
     {"root", "a", "a1", "a2", "b", "b1", "root", "a", "a1"}},
    {"theLastBranchWrittenBeforeTheRoot",
     [](Transform* r, Transform*, Transform*, Transform* b) {
         b->SetLocalScale({2, 2, 2});
         // b and b1 are still out of date from the write above, so the walk from the root passes
         // over that branch and reports the other four.
         r->SetPosition({1, 0, 0});
     },
     {"b", "b1", "root", "a", "a1", "a2"}},
    {"aBranchMovedUnderAnother",
     [](Transform*, Transform*, Transform* a1, Transform* b) { b->SetParent(a1, false); },
     {"b", "b1"}},
};

class TransformMoveReports : public TransformTest, public testing::WithParamInterface<MoveReportCase> {};

TEST_P(TransformMoveReports, comeOncePerFreshTransformInTreeOrder) {
    Transform* root = Make("root");
    Transform* a = Make("a", root);
    Transform* a1 = Make("a1", a);
    Transform* a2 = Make("a2", a);
    Transform* b = Make("b", root);
    Transform* b1 = Make("b1", b);
    std::vector<const Transform*> sink;
    // No version is read before the writes, so watching itself must start each transform as fresh;
    // otherwise the first write would report nothing.
    for (Transform* t : {root, a, a1, a2, b, b1}) t->WatchMoves(&sink);
    GetParam().writes(root, a, a1, b);
    std::vector<std::string> got;
    // Turned into names so that a failure prints a readable order instead of addresses.
    for (const Transform* t : sink) got.push_back(t->name());
    EXPECT_EQ(got, GetParam().reported);
    // The sink is a local of this test while the objects outlive its body, so watching has to stop
    // before the vector goes away or a later write would report into it.
    for (Transform* t : {root, a, a1, a2, b, b1}) t->WatchMoves(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, TransformMoveReports, testing::ValuesIn(kMoveReports),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
