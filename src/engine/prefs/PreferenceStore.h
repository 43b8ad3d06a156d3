#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/prefs/PreferenceFile.h"

// One engine context's preferences (reached through PlayerPrefs): ints, floats and strings by
// key, loaded from one file in the data folder when first used and written back atomically on
// Save, when the app pauses or quits, when the context ends, and at most kAutoSaveDelay after
// a change, so a crash loses only the last moment. A damaged file (or a folder, a pipe, an
// oversized file or another user's in its place) is logged and set aside under a dated name,
// and the store starts empty. The store is held to kMaxStoreBytes, well inside what the next
// start will read, so a save can never write a file that start would refuse.
class PreferenceStore final : public EngineSystem {
public:
    static constexpr std::string_view kFileName = "/PlayerPrefs.kprf";
    static constexpr double kAutoSaveDelay = 1.0;  // seconds from the first unsaved change
    // The encoded file may not grow past this: a set that would is refused and logged, and the
    // key keeps its old value. A quarter of the read cap, so headroom stays for old files.
    static constexpr std::size_t kMaxStoreBytes = 4u << 20;

    // Loads the file from the data folder (Application::persistentDataPath) of the current
    // engine context, which must be set before the first preference call.
    PreferenceStore();
    ~PreferenceStore() override;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key holding another type reads as the default.
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;

    // Setting a key replaces its value and its type; refused (logged) past kMaxStoreBytes.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file now. False (logged) when it could not be written; the change stays
    // pending and is tried again after kAutoSaveDelay.
    bool Save();

    bool hasUnsavedChanges() const { return dirty_; }
    const std::filesystem::path& path() const { return path_; }
    // The size the file would have if saved now.
    std::size_t encodedBytes() const { return bytes_; }

    // Seconds on a monotonic clock; tests replace it to step the auto-save deterministically.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

    void EndFrame() override;

private:
    void Load();
    void Set(std::string_view key, PreferenceFile::Value value);
    void Changed();
    void SaveIfChanged();

    std::filesystem::path path_;
    PreferenceFile::Values values_;
    std::size_t bytes_ = PreferenceFile::FixedBytes();  // Encode(values_).size(), kept as we go
    std::function<double()> clock_;
    bool dirty_ = false;
    double dirtySince_ = 0;
    bool writable_ = true;  // false when a damaged file could not be set aside
    std::uint64_t pauseToken_ = 0;
    std::uint64_t quitToken_ = 0;
};
