#include "engine/core/Object.h"

#include "engine/core/Engine.h"

Object::Object() : instanceId_(Engine::NextInstanceId()) {}

Object::Object(const Object&)
    : std::enable_shared_from_this<Object>(), instanceId_(Engine::NextInstanceId()) {}
