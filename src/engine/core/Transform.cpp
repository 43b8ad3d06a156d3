#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "engine/app/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Engine.h"
#include "engine/core/TransformWrites.h"

namespace {
std::atomic<std::uint64_t> gTransformVersion{1};
std::atomic<std::uint64_t> gHierarchyChanges{1};
std::atomic<std::uint64_t> gSiblingChanges{1};

// The last writes made on this thread, with the version each took: a ring, newest at
// `next - 1`. Versions are unique across threads, so a run of consecutive versions found
// here is every write there was in that span.
struct WriteRecord {
    std::array<const Transform*, TransformWrites::kLogged> who{};
    std::array<std::uint64_t, TransformWrites::kLogged> version{};
    unsigned next = 0;
};
static_assert(Transform::kRecentWrites <= TransformWrites::kLogged);
thread_local WriteRecord tWrites;
}

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

void Transform::Touch() {
    version_ = ++gTransformVersion;
    MarkChainStale();
    const unsigned slot = tWrites.next++ % TransformWrites::kLogged;
    tWrites.who[slot] = this;
    tWrites.version[slot] = version_;
}

namespace {
// Hands `put` the transforms written after version `since`, oldest first, when there were at
// most `limit` writes and all of them were made on this thread (the log holds each write's
// version, so a gap in the run shows one made elsewhere or one pushed out). False otherwise.
template <class Put>
bool WalkWrites(std::uint64_t since, int limit, Put put) {
    const std::uint64_t latest = gTransformVersion.load();
    if (latest < since || latest - since > static_cast<std::uint64_t>(limit)) return false;
    const int count = static_cast<int>(latest - since);
    for (int k = 0; k < count; ++k) {
        // The k-th of the last `count` writes here must have taken version since + 1 + k.
        const unsigned slot = (tWrites.next - static_cast<unsigned>(count - k)) % TransformWrites::kLogged;
        if (tWrites.version[slot] != since + 1 + static_cast<std::uint64_t>(k)) return false;
        put(k, tWrites.who[slot]);
    }
    return true;
}
}  // namespace

std::optional<Transform::RecentWrites> Transform::WrittenSince(std::uint64_t since) {
    RecentWrites out;
    const bool known = WalkWrites(since, kRecentWrites, [&out](int k, const Transform* t) {
        out.list[static_cast<std::size_t>(k)] = t;
        out.count = k + 1;
    });
    if (!known) return std::nullopt;
    return out;
}

bool TransformWrites::WrittenSince(std::uint64_t since, std::vector<const Transform*>& out) {
    out.clear();
    return WalkWrites(since, kLogged, [&out](int, const Transform* t) { out.push_back(t); });
}

void Transform::WatchMoves(std::vector<const Transform*>* sink) const {
    if (sink) version();  // fresh, so the next write reaches MarkChainStale's report
    moveSink_ = sink;
}

std::uint64_t Transform::latestVersion() { return gTransformVersion.load(); }

std::uint64_t Transform::hierarchyChanges() { return gHierarchyChanges.load(std::memory_order_relaxed); }

std::uint64_t Transform::siblingChanges() { return gSiblingChanges.load(std::memory_order_relaxed); }

std::uint64_t Transform::RefreshChainVersion() const {
    chainVersion_ = parent_ ? std::max(version_, parent_->version()) : version_;
    chainStale_ = false;
    return chainVersion_;
}

void Transform::MarkChainStale() {
    if (chainStale_) return;
    chainStale_ = true;
    // A watched transform is fresh when watched, and every write above it walks down
    // through fresh transforms only, so this is reached on its first move.
    if (moveSink_) moveSink_->push_back(this);
    for (Transform* c : children_) c->MarkChainStale();
}

// Versions only grow and every write takes a fresh one, so the newest version along the
// chain to the root names one pose of the whole chain: the matrix built for it stays right
// until that number moves. The product is the same one, in the same order, as building it
// from scratch, so cached and fresh matrices agree to the bit.
// A still object's chain version is kept (version() is O(1) until something along the chain
// is written), so a matrix built for it is handed back without walking to the root.
const Matrix4x4& Transform::WorldMatrix() const {
    if (worldVersion_ != 0 && version() == worldVersion_) return world_;
    std::uint64_t v = version_;
    const Matrix4x4* parentWorld = nullptr;
    if (parent_) {
        parentWorld = &parent_->WorldMatrix();
        v = std::max(v, parent_->worldVersion_);
    }
    if (v != worldVersion_) {
        // Every write of the local pose takes a fresh own version (and the copies that set it
        // directly forget the kept matrices), so the kept TRS is the one a fresh build makes.
        if (localVersion_ != version_) {
            local_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
            localVersion_ = version_;
        }
        world_ = parentWorld ? *parentWorld * local_ : local_;
        worldVersion_ = v;
    }
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    const std::uint64_t v = version();
    if (v != positionVersion_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        positionVersion_ = v;
    }
    return worldPosition_;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    const std::uint64_t v = version();
    if (v != rotationVersion_) {
        worldRotation_ = parent_->rotation() * localRotation_;
        rotationVersion_ = v;
    }
    return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    Touch();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Touch();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

namespace {
Vector3 SafeDivide(Vector3 v, Vector3 s) {
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_),
                      localScale_);
}

Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(Vector3 v) const {
    const Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return SafeDivide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Translate(Vector3 delta, const Transform* relativeTo) {
    SetPosition(position() + (relativeTo ? relativeTo->TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 dir = worldPosition - position();
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogErrorF("Transform::GetChild: index ", index, " out of range on ", name());
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->name() != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Debug::LogErrorF("cannot parent ", name(), " under its own child ", parent->name());
        return;
    }
    if (gameObject() && gameObject()->IsDestroyed()) return;
    const Vector3 pos = position();
    const Quaternion rot = rotation();
    const Vector3 scale = lossyScale();
    ApplyParentChange(parent);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(pos) : pos;
        localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * rot).normalized() : rot;
        localScale_ = parent_ ? SafeDivide(scale, parent_->lossyScale()) : scale;
    }
    Touch();
}

void Transform::ApplyParentChange(Transform* parent) {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    // A fresh parent brings a different chain, even when no version is taken below.
    MarkChainStale();
    // Not every caller takes a fresh version (a copy being built, a tree being destroyed):
    // drop the matrices of this branch so none outlives its old parent.
    ForgetWorldMatrices();
    gHierarchyChanges.fetch_add(1, std::memory_order_relaxed);
    if (parent_) parent_->children_.push_back(this);
    if (Engine* e = Engine::Current(); e && gameObject()) {
        e->lifecycle().OnParentChanged(*gameObject());
    }
}

void Transform::Unlink() {
    MarkChainStale();
    parent_ = nullptr;
    children_.clear();
}

void Transform::ForgetWorldMatrices() {
    worldVersion_ = 0;
    localVersion_ = 0;
    positionVersion_ = rotationVersion_ = 0;
    for (Transform* c : children_) c->ForgetWorldMatrices();
}

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    const auto was = std::find(list.begin(), list.end(), this) - list.begin();
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (was != index) gSiblingChanges.fetch_add(1, std::memory_order_relaxed);
    Touch();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}
