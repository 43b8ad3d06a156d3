#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"

// Baked meshes are kept as "navmesh/<content hash>.knav" in the data folder. The name is the
// key, the file repeats it and the loader checks it, so a renamed or stale file is re-baked.

namespace {

std::filesystem::path CachePath(std::uint64_t hash) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.knav", static_cast<unsigned long long>(hash));
    return Application::persistentDataPath() / "navmesh" / name;
}

std::shared_ptr<NavMeshData> Load(const std::filesystem::path& path, const NavMeshBuildSettings& settings,
                                  std::uint64_t hash) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto data = in.bad() ? nullptr : NavMeshData::Deserialize(bytes, settings, hash, why);
    if (!data) Debug::LogErrorF("navigation cache ", path.string(), " is unusable (", in.bad() ? "read error" : why, "); baking again");
    return data;
}

// Written beside the final name, then renamed over it, so a crash never leaves half a file.
void Store(const std::filesystem::path& path, const NavMeshData& data) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        const std::vector<std::uint8_t> bytes = data.Serialize();
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Debug::LogErrorF("navigation cache ", tmp.string(), " could not be written");
            std::filesystem::remove(tmp, ec);
            return;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) Debug::LogErrorF("navigation cache ", path.string(), " could not be stored: ", ec.message());
}

}  // namespace

std::shared_ptr<NavMeshData> NavMeshBuilder::BuildCached(const NavMeshBuildSettings& settings,
                                                         std::span<const NavMeshBuildSource> sources) {
    if (!settings.IsValid()) return Build(settings, sources);
    const std::uint64_t hash = ContentHash(settings, sources);
    const std::filesystem::path path = CachePath(hash);
    if (auto cached = Load(path, settings, hash)) return cached;
    auto data = Build(settings, sources);
    if (data) Store(path, *data);
    return data;
}
