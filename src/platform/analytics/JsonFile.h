#pragma once

// Reading and writing the small JSON files the platform stand-ins keep in the data folder:
// whole documents (settings, remote values, inbox messages) and append-only JSON-lines
// logs (analytics, notifications, shares). Every failure is one logged error line.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

class JsonFile {
public:
    static constexpr std::size_t kDefaultMaxBytes = 1 << 20;

    // Parses the whole file, read through DataFile (a regular file only, never blocking, at
    // most `maxBytes`). A missing file gives nullopt, logged only when `missingIsError`; an
    // unreadable, refused or malformed one gives nullopt with one error naming `what`.
    static std::optional<nlohmann::json> Read(const std::filesystem::path& path,
                                              std::string_view what, bool missingIsError = true,
                                              std::size_t maxBytes = kDefaultMaxBytes);
    // Parses a document held in memory (the remote values built into the game); a malformed
    // one gives nullopt with one error naming `what` and `where` it came from.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view what,
                                               std::string_view where);
    // Appends `line` as one compact line; creates the folder and file as needed.
    static bool AppendLine(const std::filesystem::path& path, const nlohmann::json& line);
    // Writes a temporary file beside `path`, then renames it over `path` (DataFile::Write).
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view text);
    // Now, in UTC: "2026-03-14T09:26:53.589Z".
    static std::string TimeStamp();
};
