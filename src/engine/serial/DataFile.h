#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whole files in the data folder (saves, preferences, the navigation cache, the services'
// settings and JSON files): capped reads that take only a regular file, never block on a
// pipe or a device and never throw; atomic replacement (the previous version stays whole
// until the new one is complete); setting a damaged file aside under a dated name instead
// of writing over it; and removing the temporaries a killed writer left behind.
//
// A file inside the data folder must belong to the user running the game (or to root): the
// folder is ours, so anything else in it was put there by someone else and is refused like a
// damaged file. Files outside it (shipped content, a configured path) are read from anyone.
class DataFile {
public:
    static constexpr std::size_t kMaxBytes = 16u << 20;  // no file of ours comes near this

    // What a read found. `why` says, for a log line, why the file was refused.
    struct Loaded {
        enum class Status { Read, Missing, Refused };
        Status status = Status::Missing;
        std::vector<std::uint8_t> bytes;
        std::string why;
        explicit operator bool() const { return status == Status::Read; }
    };

    // The data folder joined with `name`, which may start with a slash ("/GunSave.vurto").
    // Empty (and logged) unless `name` is a plain file name.
    static std::filesystem::path Path(std::string_view name);

    // The file's bytes, when it is a regular file of at most `maxBytes`. Logs nothing: the
    // caller writes the one line that also says what it does instead (rebake, defaults).
    static Loaded Load(const std::filesystem::path& path, std::size_t maxBytes = kMaxBytes);

    // The file's bytes; nullopt when it is missing (not logged) or refused (logged, one line).
    static std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& path,
                                                         std::size_t maxBytes = kMaxBytes);

    // Writes a temporary file beside `path`, flushes it to the disk and renames it over
    // `path`, so a crash or power cut leaves the old file or the new one, never a mix.
    // False (and logged) on failure; the old file is then untouched.
    static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    static bool Write(const std::filesystem::path& path, std::string_view text);

    // Removes the temporaries Write leaves when the process is killed mid-save
    // ("<name>.tmp.XXXXXX", and the older "<name>.tmp") from `folder`. A writer holds a lock
    // on its temporary while it works, so one of a second running copy of the game is left
    // alone. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);

    // Renames `path` to "<path>.damaged-YYYYMMDD-HHMMSS" (with "-2", "-3", ... when taken)
    // and returns the new name; nullopt (and logged) when it cannot.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path);
};
