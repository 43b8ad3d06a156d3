#pragma once

// Scratch files and folders under the temp directory carry the process id, so test processes
// running side by side (ctest runs every case as its own process) never share one.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// <temp>/<name>-<pid>: the same name gives the same path within one process. A slash in the
// name (a parameterised test's "case/0") becomes '_', so the path is one folder that goes
// whole when it is removed.
inline std::filesystem::path ProcessTempPath(std::string name) {
    for (char& c : name)
        if (c == '/') c = '_';
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

// Hands out process-unique paths and removes each of them when it goes.
class TempPaths {
public:
    TempPaths() = default;
    TempPaths(const TempPaths&) = delete;
    TempPaths& operator=(const TempPaths&) = delete;
    ~TempPaths() {
        for (const auto& p : paths_) {
            std::error_code ec;
            std::filesystem::remove_all(p, ec);
        }
    }

    std::filesystem::path Make(const std::string& name) {
        paths_.push_back(ProcessTempPath(name));
        return paths_.back();
    }

private:
    std::vector<std::filesystem::path> paths_;
};
