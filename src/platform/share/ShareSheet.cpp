/*
 * Writes a share to disk as a JSON record, with a copy of the image when there is one. ShareImage
 * and ShareText only fill in a request; Start does the work for both. It checks the action and
 * reads the image before it touches the folder, then picks a free name, writes the image copy and
 * writes the record last. That order means a written record names only an image whose write has
 * already succeeded.
 */
#include "platform/share/ShareSheet.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/serial/DataFile.h"
#include "platform/analytics/JsonFile.h"

namespace {
// The copy's extension comes from the image's own first bytes, never from its name.
const char* ImageExtension(const std::vector<std::uint8_t>& head) {
    // The size test comes first so that a short or empty file is never indexed past its end; such
    // a file falls through to ".bin".
    if (head.size() >= 4 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') {
        return ".png";
    }
    if (head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return ".jpg";
    return ".bin";
}

// "share-20260314T092653Z-1": the time and a number, free in the folder.
std::filesystem::path NewStem(const std::filesystem::path& folder) {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // The time is taken in UTC to match the "Z" in the name. The stamp is 16 characters, so it
    // fits the buffer with its terminator.
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::error_code ec;
    // Shares within the same second get different numbers: if the record ending in "-1.json"
    // exists, "-2" is tried next. Only records are looked at, because the extension of an image
    // copy varies.
    for (int n = 1;; ++n) {
        auto stem = folder / ("share-" + std::string(stamp) + "-" + std::to_string(n));
        auto record = stem;
        record += ".json";
        // With an error code passed in, a failed lookup does not throw but returns false, which
        // ends the loop with the current name.
        if (!std::filesystem::exists(record, ec)) return stem;
    }
}

// The image's bytes, read once (a regular file of at most kMaxImageBytes, never blocking).
std::optional<std::vector<std::uint8_t>> ReadImage(const std::filesystem::path& image) {
    DataFile::Loaded loaded = DataFile::Load(image, ShareSheet::kMaxImageBytes);
    if (loaded.status == DataFile::Loaded::Status::Missing) {
        Debug::LogErrorF("share: no image file at ", image.string());
        return std::nullopt;
    }
    if (!loaded) {
        Debug::LogErrorF("share: cannot share ", image.string(), ": it ", loaded.why);
        return std::nullopt;
    }
    // Moves the bytes out of the local result, sparing a copy of up to 32 MiB.
    return std::move(loaded.bytes);
}
}  // namespace

std::filesystem::path ShareSheet::Folder() { return Application::persistentDataPath() / "shared"; }

std::optional<std::filesystem::path> ShareSheet::Start(const ShareRequest& request) {
    if (request.action != "send") {
        // Only the first 40 characters of the unknown action are quoted, which keeps the log line
        // short.
        Debug::LogErrorF("share: unknown action \"", request.action.substr(0, 40), "\"");
        return std::nullopt;
    }
    const bool hasImage = !request.stream.empty();
    std::optional<std::vector<std::uint8_t>> image;
    // The assignment inside the condition fills image and tests it in one go. Past this line,
    // image holds a value exactly when hasImage is true, which the dereferences below rely on.
    if (hasImage && !(image = ReadImage(request.stream))) return std::nullopt;

    const auto folder = Folder();
    std::error_code ec;
    // The error code keeps a failure here from throwing; its value is not checked, so the outcome
    // shows in the writes that follow.
    std::filesystem::create_directories(folder, ec);
    const auto stem = NewStem(folder);
    nlohmann::json record = {{"time", JsonFile::TimeStamp()},
                             {"action", request.action},
                             {"type", request.type},
                             {"subject", request.subject},
                             {"text", request.text},
                             {"chooser", request.chooser},
                             {"chooserTitle", request.chooserTitle}};
    if (hasImage) {
        auto copy = stem;
        copy += ImageExtension(*image);
        if (!DataFile::Write(copy, *image)) return std::nullopt;  // logged
        // Stores the bare file name, since the copy lies beside the record; the folder can be
        // moved as a whole.
        record["image"] = copy.filename().string();
    }
    auto path = stem;
    path += ".json";
    // The replace handler swaps invalid UTF-8 in the texts for the replacement character; the
    // default handler would throw. The output is indented by two spaces.
    if (!JsonFile::WriteAtomic(
            path, record.dump(2, ' ', false, nlohmann::json::error_handler_t::replace))) {
        return std::nullopt;
    }
    Debug::LogF("share: ", hasImage ? "image" : "text", request.chooser ? " through a chooser" : "",
                " written to ", path.string());
    return path;
}

std::optional<std::filesystem::path> ShareSheet::ShareImage(const std::filesystem::path& image,
                                                            const std::string& text,
                                                            const std::string& subject) {
    ShareRequest r;
    r.stream = image;
    r.text = text;
    r.subject = subject;
    r.type = "image/jpeg";
    return Start(r);
}

std::optional<std::filesystem::path> ShareSheet::ShareText(const std::string& text,
                                                           const std::string& subject,
                                                           const std::string& chooserTitle) {
    ShareRequest r;
    r.text = text;
    r.subject = subject;
    r.type = "text/plain";
    r.chooser = true;
    r.chooserTitle = chooserTitle;
    return Start(r);
}
