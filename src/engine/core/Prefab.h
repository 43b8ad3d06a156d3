#pragma once

// A named template: a factory that builds an object tree. `content/` registers them at
// start-up; components keep `const Prefab*` fields and Instantiate them.
//
//   Prefab::Register("Bullet", [] { auto* go = GameObject::Create("Bullet"); ...; return go; });
//   Instantiate(*Prefab::Find("Bullet"), pos, rot);

#include <functional>
#include <string>
#include <string_view>

class GameObject;

class Prefab {
public:
    using Factory = std::function<GameObject*()>;

    Prefab(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}

    const std::string& name() const { return name_; }
    const Factory& factory() const { return factory_; }

    // Process-wide registry (factories are plain code, shared by every context).
    static const Prefab* Register(std::string name, Factory factory);
    static const Prefab* Find(std::string_view name);  // null and an error when unknown

private:
    std::string name_;
    Factory factory_;
};
