#pragma once

// The save streams assembled by hand, record by record, straight from the published layout of
// the format (not through NrbfWriter), with the records each save holds and the objects the
// writer should turn into exactly these bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/NrbfObject.h"
#include "engine/serial/TestBytes.h"

using Hand = TestBytes;

inline const std::string kGoldenLibrary =
    "Korvath, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Record kinds 0 (header), 12 (library), 5 (class with members and types), 9 (member reference),
// 15 (single-dimension primitive array), 11 (message end); member types 0 (primitive),
// 4 (class), 7 (primitive array); primitives 1 (Boolean), 8 (Int32).
inline Hand Start() {
    Hand h;
    h.U8(0).I32(1).I32(-1).I32(1).I32(0);  // root id 1, no headers, version 1.0
    h.U8(12).I32(2).Str(kGoldenLibrary);
    return h;
}

inline std::vector<bool> GunsBought() {
    std::vector<bool> v(15);
    for (int i = 0; i < 15; ++i) v[i] = i % 3 == 0 || i == 7;
    return v;
}

inline std::vector<std::int32_t> GunsAmmo() {
    std::vector<std::int32_t> v(15);
    for (int i = 0; i < 15; ++i) v[i] = i * 37 - 60;  // negative ones too
    return v;
}

inline std::vector<bool> EstatesBought() {
    return {true, false, false, true, true, false, false, false, false, true};
}

inline Bytes GoldenGunSave() {
    Hand h = Start();
    h.U8(5).I32(1).Str("GunSave").I32(2).Str("boughtGuns").Str("ammo");
    h.U8(7).U8(7).U8(1).U8(8).I32(2);
    h.U8(9).I32(3).U8(9).I32(4);
    h.U8(15).I32(3).I32(15).U8(1);
    for (bool v : GunsBought()) h.U8(v ? 1 : 0);
    h.U8(15).I32(4).I32(15).U8(8);
    for (std::int32_t v : GunsAmmo()) h.I32(v);
    return h.U8(11);
}

inline Bytes GoldenMoney() {
    Hand h = Start();
    h.U8(5).I32(1).Str("Money").I32(1).Str("TotalMoney").U8(0).U8(8).I32(2);
    h.Raw({0x06, 0xFF, 0xFF, 0xFF});  // -250
    return h.U8(11);
}

inline Bytes GoldenProperty() {
    Hand h = Start();
    h.U8(5).I32(1).Str("Property").I32(1).Str("RealEstate").U8(7).U8(1).I32(2);
    h.U8(9).I32(3);
    h.U8(15).I32(3).I32(10).U8(1);
    for (bool v : EstatesBought()) h.U8(v ? 1 : 0);
    return h.U8(11);
}

inline const char* const kCostumeMembers[8] = {"hatId",  "eyewearId", "facialHair", "beardId",
                                               "skinId", "shirtId",   "pantId",     "shoesId"};

inline Bytes GoldenMorviSave() {
    Hand h = Start();
    h.U8(5).I32(1).Str("MorviSave").I32(1).Str("myCostume").U8(4).Str("Costume").I32(2).I32(2);
    h.U8(9).I32(3);
    h.U8(5).I32(3).Str("Costume").I32(8);
    for (const char* m : kCostumeMembers) h.Str(m);
    for (int i = 0; i < 8; ++i) h.U8(0);
    for (int i = 0; i < 8; ++i) h.U8(8);
    h.I32(2);
    for (int i = 0; i < 8; ++i) h.I32(i * 3 - 1);
    return h.U8(11);
}

inline NrbfObject GunSaveRecord(std::vector<bool> bought = GunsBought(),
                                std::vector<std::int32_t> ammo = GunsAmmo()) {
    NrbfObject o("GunSave");
    o.SetBoolArray("boughtGuns", std::move(bought));
    o.SetIntArray("ammo", std::move(ammo));
    return o;
}

inline NrbfObject MoneyRecord(std::int32_t total = -250) {
    NrbfObject o("Money");
    o.SetInt("TotalMoney", total);
    return o;
}

inline NrbfObject PropertyRecord(std::vector<bool> estates = EstatesBought()) {
    NrbfObject o("Property");
    o.SetBoolArray("RealEstate", std::move(estates));
    return o;
}

inline NrbfObject MorviSaveRecord() {
    NrbfObject costume("Costume");
    for (int i = 0; i < 8; ++i) costume.SetInt(kCostumeMembers[i], i * 3 - 1);
    NrbfObject o("MorviSave");
    o.SetObject("myCostume", std::move(costume));
    return o;
}
