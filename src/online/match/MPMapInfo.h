#pragma once

// One online map's settings, set in the connection client's content and indexed there by
// map id. Only the room size, round length, pick-up lifetime, range factor, spawn distance
// and ammunition multiplier are read; the first three fields are labels.

#include <cstdint>

#include "shared/MapName.h"

// Types only MPMapInfo::gameMode, which nothing reads. The room's mode number is another
// thing: 1 there means free-for-all, not Sandbox.
enum class GameMode : int { FreeForAll = 0, Sandbox = 1, TeamDeathMatch = 2 };

struct MPMapInfo {
    MapName mapName = MapName::NoobTown;
    GameMode gameMode = GameMode::FreeForAll;
    int MapId = 0;
    std::uint8_t maxPlayers = 8;   // room size, the random-join filter and the match start count
    int matchTime = 480;           // round length, seconds
    int pickUpLifetime = 30;       // seconds
    float gunDistanceX = 1.f;      // weapon range and weapon-sound distance factor
    float spawnPointDistance = 10.f;  // a spawn point is free with nobody nearer, metres
    int ammoMultiplier = 2;        // magazines per ammunition pick-up
};
