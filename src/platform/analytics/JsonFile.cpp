#include "platform/analytics/JsonFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/app/Debug.h"

std::optional<nlohmann::json> JsonFile::Read(const std::filesystem::path& path,
                                             std::string_view what, bool missingIsError,
                                             std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (missingIsError) Debug::LogErrorF(what, ": file not found: ", path.string());
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        Debug::LogErrorF(what, ": not a readable file: ", path.string());
        return std::nullopt;
    }
    if (size > maxBytes) {
        Debug::LogErrorF(what, ": file too large (", size, " bytes, at most ", maxBytes,
                         "): ", path.string());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        Debug::LogErrorF(what, ": cannot read ", path.string());
        return std::nullopt;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Debug::LogErrorF(what, ": malformed JSON in ", path.string());
        return std::nullopt;
    }
    return doc;
}

bool JsonFile::AppendLine(const std::filesystem::path& path, const nlohmann::json& line) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    // Replacement keeps a line with broken UTF-8 from game text writable instead of throwing.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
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
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            Debug::LogErrorF("cannot write ", tmp.string());
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        Debug::LogErrorF("cannot replace ", path.string(), ": ", ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

std::string JsonFile::TimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms));
    return buf;
}
