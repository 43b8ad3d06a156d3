#include "engine/core/Object.h"

#include "engine/core/Engine.h"

// Objects are made and freed with their context current (the frame loop and the context's
// own teardown see to it), which is how the live count finds its context.
Object::Object() : instanceId_(Engine::NextInstanceId()), counted_(Engine::CountObject(+1)) {}

Object::Object(const Object&) : instanceId_(Engine::NextInstanceId()), counted_(Engine::CountObject(+1)) {}

Object::~Object() {
    ReleaseNode();
    if (counted_) Engine::CountObject(-1);
}

const std::shared_ptr<ObjectNode>& Object::Node() const {
    if (!node_) {
        node_ = std::make_shared<ObjectNode>();
        node_->object = const_cast<Object*>(this);
        node_->alive = !destroyed_;
    }
    return node_;
}

void Object::MarkDestroyed() {
    destroyed_ = true;
    if (node_) node_->alive = false;
}

void Object::ReleaseNode() {
    if (!node_) return;
    node_->object = nullptr;
    node_->alive = false;
    node_.reset();
}
