#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Base of everything that lives in a scene: game objects and their components.
// Objects are shared-owned so that a kept reference can still read a destroyed object's
// fields; "destroyed" is a flag, and every engine walk skips flagged objects.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object() = default;

    // Unique for the life of the engine context; also the creation order.
    std::uint64_t GetInstanceID() const { return instanceId_; }
    bool IsDestroyed() const { return destroyed_; }

protected:
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

private:
    friend class Engine;
    friend class GameObject;
    std::uint64_t instanceId_;
    bool destroyed_ = false;
};
