#pragma once

// A handle to a loaded (or loading) scene; cheap to copy, safe to keep: once the scene is
// gone it reads as invalid and not loaded.

#include <string>
#include <vector>

class GameObject;

class Scene {
public:
    static constexpr int kDontDestroyOnLoadHandle = 0;

    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    int handle() const { return handle_; }
    bool IsValid() const;
    // False while the scene is still loading and once its unload has begun.
    bool isLoaded() const;
    std::string name() const;
    int buildIndex() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    int handle_ = -1;
};
