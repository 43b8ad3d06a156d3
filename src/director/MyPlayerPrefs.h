#pragma once

// The names of the preference keys the game's components share. Every reader keeps its own
// default next to its read; there is no wrapper around the store.

#include <string>

struct MyPlayerPrefs {
    static inline const std::string Quality = "QT";
    static inline const std::string Resolution = "RES";
    static inline const std::string Sensitivity = "SNS";
    static inline const std::string SniperSensitivity = "SN_SNS";
    static inline const std::string Gyro_Sensitivity = "G_SNS";
    static inline const std::string Shadow = "SHD";
    static inline const std::string FPS = "FPS";
    static inline const std::string SMK = "SMK";
    static inline const std::string GYRO = "GYRO";
    static inline const std::string grenades = "NADE";
    static inline const std::string boogieNade = "BNADE";
    static inline const std::string GarageCar = "GC";
    static inline const std::string SessionCount = "SC";
    static inline const std::string AdFree = "ADS";
    static inline const std::string FirstStunt = "FSTUNT";
    static inline const std::string Heros = "HEROS";
    static inline const std::string Blood = "BLD";
    static inline const std::string Story = "STRY";
    static inline const std::string Consent = "CNST";
    static inline const std::string Country = "CNT";
    static inline const std::string myName = "NAME";
    static inline const std::string primaryGun = "PGUN";
    static inline const std::string secondaryGun = "SGUN";
    static inline const std::string grenadesMP = "MPNADE";

    // "GC" followed by the garage id in decimal; ids of 0 and below share plain "GC".
    static std::string GarageKey(int garageId) {
        return garageId > 0 ? GarageCar + std::to_string(garageId) : GarageCar;
    }
};
