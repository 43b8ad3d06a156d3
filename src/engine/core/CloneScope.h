#pragma once

#include <unordered_map>
#include <unordered_set>

class Object;
class RefBase;

// Source-to-copy map handed to Component::OnClone while Instantiate copies a live tree.
class CloneMap {
public:
    // The copy of `source`, or `source` itself when it lies outside the copied tree.
    Object* Map(Object* source) const;
    template <class T>
    T* Map(T* source) const {
        return static_cast<T*>(Map(static_cast<Object*>(source)));
    }
    bool Contains(const Object* source) const;

private:
    friend class CloneScope;
    std::unordered_map<const Object*, Object*> map_;
};

// Open while Instantiate copies a live tree: every Ref made on this thread meanwhile is
// noted, and Remap() repoints those that aim into the copied tree at the copies.
class CloneScope {
public:
    CloneScope();
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;

    void Add(const Object* source, Object* copy);
    void Remap();
    const CloneMap& map() const { return map_; }

    static CloneScope* Active();

private:
    friend class RefBase;
    CloneMap map_;
    std::unordered_set<RefBase*> refs_;
    CloneScope* previous_;
};
