#pragma once

#include <string>
#include <string_view>

// The preference calls the game makes, on the current engine context's PreferenceStore:
//   PlayerPrefs::SetInt("HEROS", 1);  ...  PlayerPrefs::GetInt("HEROS", 0);
// Reads return the default when the key is absent or holds another type.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file now (it is also written on pause, quit and shortly after a change).
    static bool Save();
};
