#pragma once

// The bed's match scene on a plain floor for two players: each client's player waits at its
// own point (by actor number), 6 m apart across x, and the plain match coordinator runs.
// Helpers run on a client's thread.

#include <algorithm>
#include <string>

#include "content/online/MatchScene.h"
#include "content/online/PlainMatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/player/MPPlayerController.h"

namespace floor_match {

// `floorSize`: the floor's side, metres.
inline void RegisterMatchWithFloor(float floorSize = 200.f) {
    SceneManager::RegisterScene(LumoManager::kMatchScene, "OnlineMatch", [floorSize] {
        MatchScene::BuildDirectorAndHud();
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0.f, -0.5f, 0.f});
        floor->AddComponent<BoxCollider>([floorSize](BoxCollider& b) { b.SetSize({floorSize, 1.f, floorSize}); });
        MPGameManager* gm = Object::FindObjectOfType<MPGameManager>();
        const int mine = (std::max(match_bed::LocalActor(), 1) - 1) % 2;
        const Vector3 shift = MPGameManager::WaitingAreaShift(match_bed::Lumo().selectedMapId);
        GameObject* point = GameObject::Create("Wait Point");
        point->transform()->SetPosition(Vector3(-3.f + 6.f * static_cast<float>(mine), 0.f, 0.f) - shift);
        if (gm) gm->waitSpawnPoints.emplace_back(point->transform());
        GameObject::Create("Match")->AddComponent<PlainMatch>();
    });
}

// This client's copy of the player named `nickname`, someone else's, or null.
inline MPPlayerController* CopyOf(const std::string& nickname) {
    for (MPPlayerController* c : Object::FindObjectsOfType<MPPlayerController>()) {
        if (c->gameObject()->name() == nickname && !c->IsMine()) return c;
    }
    return nullptr;
}

// Ann makes a free-for-all room on map `map`, Bob joins, and each sees the other's player; a
// second more settles the room. False when any step fails.
inline bool AnnAndBob(match_bed::MatchBed& bed, GameThread*& ann, GameThread*& bob, int map) {
    if (!bed.started()) return false;
    ann = bed.Connect("Ann");
    bob = bed.Connect("Bob");
    if (!ann || !bob) return false;
    match_bed::MatchBed::Pick(*ann, map, LumoManager::kFreeForAll);
    match_bed::MatchBed::Pick(*bob, map, LumoManager::kFreeForAll);
    return match_bed::MatchBed::Create(*ann) && match_bed::MatchBed::Join(*bob) &&
           bob->WaitFor([] { return CopyOf("Ann") != nullptr; }) &&
           ann->WaitFor([] { return CopyOf("Bob") != nullptr; }) && bed.Seconds(1.0);
}

}  // namespace floor_match
