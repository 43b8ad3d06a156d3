#include "engine/core/Ref.h"

#include "engine/core/CloneScope.h"

namespace {
thread_local CloneScope* tActiveClone = nullptr;
}

RefBase::RefBase(std::shared_ptr<Object> p) : p_(std::move(p)) { Track(); }

RefBase::RefBase(const RefBase& o) : p_(o.p_) { Track(); }

RefBase::RefBase(RefBase&& o) noexcept : p_(std::move(o.p_)) { Track(); }

RefBase& RefBase::operator=(const RefBase& o) {
    p_ = o.p_;
    Track();
    return *this;
}

RefBase& RefBase::operator=(RefBase&& o) noexcept {
    p_ = std::move(o.p_);
    Track();
    return *this;
}

RefBase::~RefBase() { Untrack(); }

void RefBase::Track() {
    if (tActiveClone && p_) tActiveClone->refs_.insert(this);
}

void RefBase::Untrack() {
    if (tActiveClone) tActiveClone->refs_.erase(this);
}

Object* CloneMap::Map(Object* source) const {
    auto it = map_.find(source);
    return it == map_.end() ? source : it->second.get();
}

bool CloneMap::Contains(const Object* source) const { return map_.count(source) != 0; }

CloneScope::CloneScope() : previous_(tActiveClone) { tActiveClone = this; }

CloneScope::~CloneScope() { tActiveClone = previous_; }

CloneScope* CloneScope::Active() { return tActiveClone; }

void CloneScope::Add(const Object* source, std::shared_ptr<Object> copy) {
    map_.map_[source] = std::move(copy);
}

void CloneScope::Remap() {
    for (RefBase* r : refs_) {
        auto it = map_.map_.find(r->p_.get());
        if (it != map_.map_.end()) r->p_ = it->second;
    }
    refs_.clear();
}
