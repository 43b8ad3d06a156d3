/*
 * While a CloneScope is active on the current thread, records the Refs that are set, then Remap
 * repoints those whose target was copied. Each source and copy pair has to be added before Remap;
 * outside a scope, tracking does nothing.
 */
#include "engine/core/Ref.h"

#include "engine/core/CloneScope.h"

namespace {
thread_local CloneScope* tActiveClone = nullptr;
}

RefBase::RefBase(const Object* p) : node_(p ? p->Node() : nullptr) { Track(); }

RefBase::RefBase(const RefBase& o) : node_(o.node_) { Track(); }

RefBase::RefBase(RefBase&& o) noexcept : node_(std::move(o.node_)) { Track(); }

RefBase& RefBase::operator=(const RefBase& o) {
    node_ = o.node_;
    Track();
    return *this;
}

RefBase& RefBase::operator=(RefBase&& o) noexcept {
    node_ = std::move(o.node_);
    Track();
    return *this;
}

RefBase::~RefBase() { Untrack(); }

void RefBase::Track() {
    if (tActiveClone && node_) tActiveClone->refs_.insert(this);
}

// A Ref that dies during the scope must be forgotten, or Remap would follow a dangling pointer.
void RefBase::Untrack() {
    if (tActiveClone) tActiveClone->refs_.erase(this);
}

Object* CloneMap::Map(Object* source) const {
    auto it = map_.find(source);
    return it == map_.end() ? source : it->second;
}

bool CloneMap::Contains(const Object* source) const { return map_.count(source) != 0; }

CloneScope::CloneScope() : previous_(tActiveClone) { tActiveClone = this; }

// Restoring the previous scope lets scopes nest.
CloneScope::~CloneScope() { tActiveClone = previous_; }

CloneScope* CloneScope::Active() { return tActiveClone; }

void CloneScope::Add(const Object* source, Object* copy) { map_.map_[source] = copy; }

void CloneScope::Remap() {
    for (RefBase* r : refs_) {
        auto it = map_.map_.find(r->RawObject());
        // A target outside the copied tree is not in the map, so its Ref keeps the node it has.
        if (it != map_.map_.end()) r->node_ = it->second->Node();
    }
    refs_.clear();
}
