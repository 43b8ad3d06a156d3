#pragma once

// An engine context per test with its own empty data folder, run headless, for the
// platform stand-ins: they write their logs and read their settings there.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/app/Application.h"
#include "platform/analytics/ServiceSettings.h"
#include "support/EngineFixture.h"

class ServicesFixture : public EngineFixture {
protected:
    ServicesFixture() {
        static std::atomic<int> counter{0};
        data = std::filesystem::temp_directory_path() /
               ("korvath-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Application::SetPersistentDataPath(data);
        Application::SetHeadless(true);
    }
    ~ServicesFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    // Writes services.json and makes the services read it.
    void WriteSettings(std::string_view json) {
        WriteFile(data / "services.json", json);
        ServiceSettings::Reload();
    }
    static void WriteFile(const std::filesystem::path& path, std::string_view text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::vector<std::string> ReadLines(const std::filesystem::path& path) {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    bool ErrorMentions(std::string_view word) const {
        for (const auto& e : errors) {
            if (e.find(word) != std::string::npos) return true;
        }
        return false;
    }

    std::filesystem::path data;
};
