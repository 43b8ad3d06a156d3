/*
 * Reads and writes JSON for the platform services without letting malformed input throw: a bad
 * document comes back as nullopt. Read and Parse differ just in where the text comes from;
 * AppendLine adds to a log, while WriteAtomic replaces a whole file through DataFile.
 */
#include "platform/analytics/JsonFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/app/Debug.h"
#include "engine/serial/DataFile.h"

std::optional<nlohmann::json> JsonFile::Read(const std::filesystem::path& path,
                                             std::string_view what, bool missingIsError,
                                             std::size_t maxBytes) {
    const DataFile::Loaded loaded = DataFile::Load(path, maxBytes);
    if (loaded.status == DataFile::Loaded::Status::Missing) {
        if (missingIsError) Debug::LogErrorF(what, ": file not found: ", path.string());
        return std::nullopt;
    }
    if (!loaded) {
        Debug::LogErrorF(what, ": ", path.string(), " is not read: it ", loaded.why);
        return std::nullopt;
    }
    // The last two arguments mean no callback and no exceptions; a syntax error then yields a
    // discarded value, which is tested next.
    nlohmann::json doc = nlohmann::json::parse(loaded.bytes.begin(), loaded.bytes.end(), nullptr, false);
    if (doc.is_discarded()) {
        Debug::LogErrorF(what, ": malformed JSON in ", path.string());
        return std::nullopt;
    }
    return doc;
}

std::optional<nlohmann::json> JsonFile::Parse(std::string_view text, std::string_view what,
                                              std::string_view where) {
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        Debug::LogErrorF(what, ": malformed JSON in ", where);
        return std::nullopt;
    }
    return doc;
}

bool JsonFile::AppendLine(const std::filesystem::path& path, const nlohmann::json& line) {
    std::error_code ec;
    // The error code keeps create_directories from throwing. If the folder could not be made, the
    // stream fails to open and the check after the flush reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    // Replacement keeps a line with broken UTF-8 from game text writable instead of throwing.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing first pushes buffered bytes out, so a failed write, such as on a full disk, shows
    // in the stream state before it is tested.
    out.flush();
    if (!out) {
        Debug::LogErrorF("cannot append to ", path.string());
        return false;
    }
    return true;
}

bool JsonFile::WriteAtomic(const std::filesystem::path& path, std::string_view text) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return DataFile::Write(path, text);
}

std::string JsonFile::TimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // Seconds and milliseconds come from the same clock reading. The remainder keeps the part
    // below a second: 1700000000589 ms gives 589.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[80];
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 print as 2026-03.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms));
    return buf;
}
