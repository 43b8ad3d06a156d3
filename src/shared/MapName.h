#pragma once

// The online maps, carried as the map id in the room property "mp".

enum class MapName : int { NoobTown = 0, JackStreet = 1, ParkourPlayGround = 2 };
