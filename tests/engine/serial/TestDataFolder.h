#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A fresh data folder for one test, removed afterwards. Declare it before the TestEngine that
// uses it: a context saves its preferences as it ends.
class TestDataFolder {
public:
    TestDataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvath-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TestDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestDataFolder(const TestDataFolder&) = delete;
    TestDataFolder& operator=(const TestDataFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Names of the files in the folder that start with `prefix`.
    int CountStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            if (e.path().filename().string().starts_with(prefix)) ++n;
        }
        return n;
    }

private:
    std::filesystem::path path_;
};
