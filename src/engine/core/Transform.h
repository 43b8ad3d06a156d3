#pragma once

// Position, rotation and scale of a GameObject, and its place in the hierarchy. Local
// values are stored; world values are derived through the parents on demand.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);  // copies the local pose, not the hierarchy

    // World pose.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    // Local pose, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // World axes.
    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }
    void SetUp(Vector3 u) { SetRotation(Quaternion::FromToRotation(Vector3::up, u)); }
    void SetRight(Vector3 r) { SetRotation(Quaternion::FromToRotation(Vector3::right, r)); }

    Matrix4x4 localToWorldMatrix() const { return WorldMatrix(); }
    // The same matrix without a copy: the kept one, good until this transform or an ancestor
    // is next written or reparented (read it at once, do not hold on to it).
    const Matrix4x4& worldMatrix() const { return WorldMatrix(); }
    Matrix4x4 worldToLocalMatrix() const;

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const;
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Translate(Vector3 delta, const Transform* relativeTo);
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up);
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world pose by default; with false the local pose is kept instead.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name; "a/b" walks down a path.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    const std::vector<Transform*>& children() const { return children_; }

    // Bumped by every write to this transform or an ancestor's; subsystems compare it
    // to see whether someone moved the object. The newest write along the chain to the
    // root, kept until this transform or an ancestor is written or reparented, so asking
    // is cheap however deep the object sits.
    std::uint64_t version() const { return chainStale_ ? RefreshChainVersion() : chainVersion_; }
    // The version of this transform's own last write or reparenting, whatever its ancestors
    // did since: what lies below a parent that alone moved reads the same.
    std::uint64_t ownVersion() const { return version_; }
    // The newest version handed to any transform (of any context): while it stays the same,
    // no transform anywhere was written.
    static std::uint64_t latestVersion();
    // Moves whenever any transform (of any context) gets a new parent, so a list of what lies
    // below an object can tell it may be out of date.
    static std::uint64_t hierarchyChanges();
    // Moves whenever any transform (of any context) takes another place among its siblings
    // (SetSiblingIndex and the calls built on it), so a list kept in sibling order can tell
    // it may be out of order.
    static std::uint64_t siblingChanges();
    // The transforms written after version `since` (Transform::latestVersion() then), oldest
    // first, when there were at most kRecentWrites writes and all of them were made on this
    // thread; nothing otherwise. A subsystem that was in step at `since` can then bring only
    // what lies below these up to date. The pointers are for comparing and looking up only:
    // one may name a transform destroyed since.
    static constexpr int kRecentWrites = 16;
    struct RecentWrites {
        std::array<const Transform*, kRecentWrites> list{};
        int count = 0;
    };
    static std::optional<RecentWrites> WrittenSince(std::uint64_t since);
    // Appends this transform to `sink` the first time it or an ancestor is written or
    // reparented after the call (and again after each later version() read), so a subsystem
    // can keep what stands still without asking every object each frame; null stops it.
    // The sink must outlive the watch (the render system stops each watch it starts).
    void WatchMoves(std::vector<const Transform*>* sink) const;

private:
    friend class Lifecycle;
    friend class GameObject;
    void Touch();
    void ApplyParentChange(Transform* parent);
    // Cuts a destroyed transform loose from its parent and children.
    void Unlink();
    std::uint64_t RefreshChainVersion() const;
    // Marks this branch's chain versions out of date. A stale transform's whole branch is
    // stale (a refresh starts at the root end), so the walk stops at the first stale one.
    void MarkChainStale();
    // The local-to-world matrix, kept until this transform or an ancestor is written: the
    // renderer, the physics sync and the HUD ask for the same matrices many times a frame.
    const Matrix4x4& WorldMatrix() const;
    void ForgetWorldMatrices();

    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 1;
    mutable std::uint64_t chainVersion_ = 1;  // version(), while !chainStale_
    mutable bool chainStale_ = true;
    mutable std::vector<const Transform*>* moveSink_ = nullptr;  // WatchMoves
    mutable Matrix4x4 world_;
    mutable std::uint64_t worldVersion_ = 0;  // version() the matrix was built for; 0: none
    // TRS of the local pose, kept for the transform's own version: what lies below a moving
    // parent (a wheel's spokes, a car's parts) takes only the product a frame.
    mutable Matrix4x4 local_;
    mutable std::uint64_t localVersion_ = 0;  // version_ local_ was built for; 0: none
    // position() and rotation() below a parent, kept as the matrix is: worked out the same way
    // each time, so a kept one equals a fresh one to the bit.
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable std::uint64_t positionVersion_ = 0;  // version() worldPosition_ was worked out for; 0: none
    mutable std::uint64_t rotationVersion_ = 0;
};
