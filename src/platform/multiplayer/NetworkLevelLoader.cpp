/*
 * Holds a callback given with a scene index until that scene has loaded and one more frame has
 * begun, then calls it once. Load stores both and starts the scene load, the scene-loaded listener
 * sets the release frame, and PostLateUpdate compares it with the frame count.
 */
#include "platform/multiplayer/NetworkLevelLoader.h"

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "platform/multiplayer/NetworkClient.h"

NetworkLevelLoader::NetworkLevelLoader() : EngineSystem(200) {
    sceneLoadedToken_ = SceneManager::sceneLoaded().Add([this](Scene scene, LoadSceneMode) {
        // Its objects start during the next frame; the events follow after that.
        if (started_ && scene.buildIndex() == sceneIndex_) releaseAtFrame_ = Time::frameCount() + 1;
    });
}

NetworkLevelLoader::~NetworkLevelLoader() {
    if (Engine::Current()) SceneManager::sceneLoaded().Remove(sceneLoadedToken_);
}

NetworkLevelLoader& NetworkLevelLoader::Install() {
    NetworkLevelLoader& loader = Engine::Get().Service<NetworkLevelLoader>();
    NetworkClient::Get().SetLevelLoader(
        [&loader](int sceneIndex, std::function<void()> started) { loader.Load(sceneIndex, std::move(started)); });
    return loader;
}

void NetworkLevelLoader::Load(int sceneIndex, std::function<void()> started) {
    if (SceneManager::NameOfBuildIndex(sceneIndex).empty()) {
        Debug::LogErrorF("network: no scene with build index ", sceneIndex, " to load; events go on");
        started();
        return;
    }
    started_ = std::move(started);
    sceneIndex_ = sceneIndex;
    // Cleared before LoadScene, so a release frame left from an earlier load cannot let this one
    // go. A scene loaded in frame 120 releases in PostLateUpdate of frame 121.
    releaseAtFrame_.reset();
    SceneManager::LoadScene(sceneIndex);
}

void NetworkLevelLoader::PostLateUpdate() {
    if (!started_ || !releaseAtFrame_ || Time::frameCount() < *releaseAtFrame_) return;
    // Moved out and cleared before the call: if the callback starts another Load, its new state
    // must not be wiped afterwards.
    auto release = std::move(started_);
    started_ = nullptr;
    releaseAtFrame_.reset();
    release();
}
