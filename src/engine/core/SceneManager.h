#pragma once

// Loads and unloads scenes. `content/` registers each scene by build index and name with
// the function that builds it; loads take effect at the end of the frame (immediate ones)
// or over a few frames (asynchronous ones). A single load destroys every object that is
// not kept with DontDestroyOnLoad; an additive load adds a scene beside the others.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void()>;

    // Process-wide: which scenes exist. Re-registering an index replaces it.
    static void RegisterScene(int buildIndex, std::string name, Builder build);
    static int sceneCountInBuildSettings();
    static std::string NameOfBuildIndex(int buildIndex);  // empty when unknown
    static int BuildIndexOfName(std::string_view name);    // -1 when unknown
    static std::vector<std::string> sceneNames();          // every registered scene, by build index

    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Null (and an error) when no such scene is loaded.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static int sceneCount();           // loaded scenes, not counting DontDestroyOnLoad
    static Scene GetSceneAt(int index);

    static Event<Scene, LoadSceneMode>& sceneLoaded();
    static Event<Scene>& sceneUnloaded();
};
