#pragma once

// The share-sheet stand-in. On a phone a share hands an image or a text to another app;
// on a desktop each share is written to the "shared" folder of the data folder as a JSON
// record (action, type, subject, text, chooser) plus a copy of the image, under a name the
// stand-in makes itself, and logged. Shares run at once, on the caller's thread.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

struct ShareRequest {
    std::string action = "send";   // the only action there is
    std::filesystem::path stream;  // the image to share; empty for a text share
    std::string text;
    std::string subject;
    std::string type;              // "image/jpeg", "text/plain" or empty
    bool chooser = false;          // shown through a chooser with this title
    std::string chooserTitle;
};

class ShareSheet {
public:
    static constexpr std::size_t kMaxImageBytes = 32u << 20;

    // Returns the written record, or nullopt with one error line (unknown action, an
    // image that is missing, not a file or too large).
    static std::optional<std::filesystem::path> Start(const ShareRequest& request);

    static std::optional<std::filesystem::path> ShareImage(const std::filesystem::path& image,
                                                           const std::string& text,
                                                           const std::string& subject);
    static std::optional<std::filesystem::path> ShareText(const std::string& text,
                                                          const std::string& subject,
                                                          const std::string& chooserTitle);

    static std::filesystem::path Folder();
};
