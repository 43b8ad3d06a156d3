/*
 * Marks its object persistent before the menu load, because a single-mode load destroys the old
 * scene's objects.
 */
#include "director/DDOL.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

void DDOL::Awake() {
    Object::DontDestroyOnLoad(gameObject());
    LoadGame();
}

void DDOL::LoadGame() { SceneManager::LoadScene(kMenuScene, LoadSceneMode::Single); }
