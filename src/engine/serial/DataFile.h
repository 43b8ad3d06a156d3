#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Whole files in the data folder, for the save files and the preferences: capped reads,
// atomic replacement (the previous version stays whole until the new one is complete), and
// setting a damaged file aside under a dated name instead of writing over it.
class DataFile {
public:
    static constexpr std::size_t kMaxBytes = 16u << 20;  // no file of ours comes near this

    // The data folder joined with `name`, which may start with a slash ("/GunSave.vurto").
    // Empty (and logged) unless `name` is a plain file name.
    static std::filesystem::path Path(std::string_view name);

    // The file's bytes; nullopt when it is missing (not logged) or cannot be read or is over
    // kMaxBytes (logged).
    static std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& path);

    // Writes a temporary file beside `path`, flushes it to the disk and renames it over
    // `path`, so a crash or power cut leaves the old file or the new one, never a mix.
    // False (and logged) on failure; the old file is then untouched.
    static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    // Renames `path` to "<path>.damaged-YYYYMMDD-HHMMSS" (with "-2", "-3", ... when taken)
    // and returns the new name; nullopt (and logged) when it cannot.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path);
};
