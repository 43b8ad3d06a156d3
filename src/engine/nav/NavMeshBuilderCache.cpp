#include <cstdio>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/serial/DataFile.h"

// Baked meshes are kept as "navmesh/<content hash>.knav" in the data folder. The name is the
// key, the file repeats it and the loader checks it, so a renamed or stale file is re-baked.
// Whatever stands in a cache file's place (a folder, a pipe, an oversized or foreign file)
// is logged once and baked over, as a damaged file is.

namespace {

// The world's largest mesh is about 1 MB; anything far past it is not a mesh of ours.
constexpr std::size_t kMaxCacheBytes = 64u << 20;

struct CacheState {
    bool swept = false;  // stale temporaries removed this run
};
ContextLocal<CacheState> gCache;

std::filesystem::path CachePath(std::uint64_t hash) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.knav", static_cast<unsigned long long>(hash));
    return Application::persistentDataPath() / "navmesh" / name;
}

std::shared_ptr<NavMeshData> Load(const std::filesystem::path& path, const NavMeshBuildSettings& settings,
                                  std::uint64_t hash) {
    CacheState& cache = gCache;
    if (!cache.swept) {
        cache.swept = true;
        DataFile::RemoveStaleTemporaries(path.parent_path());
    }
    const DataFile::Loaded loaded = DataFile::Load(path, kMaxCacheBytes);
    if (loaded.status == DataFile::Loaded::Status::Missing) return nullptr;
    std::string why = loaded ? std::string() : "it " + loaded.why;
    auto data = loaded ? NavMeshData::Deserialize(loaded.bytes, settings, hash, why) : nullptr;
    if (!data) Debug::LogErrorF("navigation cache ", path.string(), " is unusable (", why, "); baking again");
    return data;
}

// Written beside the final name, then renamed over it, so a crash never leaves half a file.
void Store(const std::filesystem::path& path, const NavMeshData& data) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // A folder in the cache file's place stays; the load has said so already.
    if (std::filesystem::is_directory(path, ec)) return;
    DataFile::Write(path, data.Serialize());  // logs its own failure; the next run bakes again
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
