#include "LayerCheck.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Where a file sits, for the rules. Every folder under src/ that is not one of the named
// layers is a game folder, so a new subsystem is covered without an edit here.
enum class Layer { Engine, Platform, Game, Content, App, Test, Library, Other };

// The libraries the engine and the platform stand-ins wrap: a header matches when its first
// path part is one of the folders, or, written bare, by its file name.
constexpr std::array<std::string_view, 20> kLibraryFolders = {
    "LinearMath", "BulletCollision", "BulletDynamics", "BulletSoftBody", "BulletInverseDynamics",
    "Bullet3Common", "bullet", "SDL2", "GL", "GLES", "GLES2", "GLES3", "EGL", "KHR",
    "AL", "recastnavigation", "Recast", "Detour", "DetourCrowd", "enet",
};
constexpr std::array<std::string_view, 4> kLibraryFilePrefixes = {"SDL.h", "SDL_", "Recast", "Detour"};
constexpr std::array<std::string_view, 5> kLibraryFiles = {"al.h", "alc.h", "alext.h", "efx.h", "enet.h"};

constexpr std::array<std::string_view, 5> kSourceExtensions = {".h", ".hpp", ".cpp", ".cc", ".inl"};

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool IsLibraryHeader(std::string_view name) {
    const auto slash = name.find('/');
    if (slash != std::string_view::npos) {
        const auto first = name.substr(0, slash);
        return std::find(kLibraryFolders.begin(), kLibraryFolders.end(), first) != kLibraryFolders.end();
    }
    // Bullet's own headers are all "bt" and a capital: btBulletDynamicsCommon.h, btVector3.h.
    if (name.size() > 2 && StartsWith(name, "bt") && name[2] >= 'A' && name[2] <= 'Z') return true;
    for (auto prefix : kLibraryFilePrefixes)
        if (StartsWith(name, prefix)) return true;
    return std::find(kLibraryFiles.begin(), kLibraryFiles.end(), name) != kLibraryFiles.end();
}

Layer LayerOf(std::string_view rel) {
    if (StartsWith(rel, "tests/") || StartsWith(rel, "bench/")) return Layer::Test;
    if (!StartsWith(rel, "src/")) return Layer::Other;
    const auto rest = rel.substr(4);
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) return Layer::Other;  // a file right in src/
    const auto folder = rest.substr(0, slash);
    if (folder == "engine") return Layer::Engine;
    if (folder == "platform") return Layer::Platform;
    if (folder == "content") return Layer::Content;
    if (folder == "app") return Layer::App;
    return Layer::Game;
}

bool IsCpp(std::string_view rel) {
    return rel.ends_with(".cpp") || rel.ends_with(".cc");
}

std::string Relative(const fs::path& p, const fs::path& root) {
    return p.lexically_normal().lexically_relative(root).generic_string();
}

// The tree's file that a quoted include names, relative to the root: next to the includer
// first, then the include roots (src/, and tests/ for the test support headers).
std::optional<std::string> Resolve(const fs::path& root, const fs::path& includer, std::string_view name) {
    std::error_code ec;
    const fs::path candidates[] = {includer.parent_path() / name, root / "src" / name,
                                   root / "tests" / name};
    for (const auto& c : candidates)
        if (fs::is_regular_file(c, ec)) return Relative(c, root);
    return std::nullopt;
}

struct Include {
    int line;
    char open;  // '"' or '<'
    std::string name;
};

// The #include lines of a file, skipping // comments and block comments that open a line.
// A "/*" further along a line is left alone: it is as likely to sit in a string literal.
std::vector<Include> ReadIncludes(const fs::path& file) {
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    bool inBlockComment = false;
    for (int lineNo = 1; std::getline(in, text); ++lineNo) {
        std::string_view s = text;
        if (inBlockComment) {
            const auto end = s.find("*/");
            if (end == std::string_view::npos) continue;
            s.remove_prefix(end + 2);
            inBlockComment = false;
        }
        s.remove_prefix(std::min(s.find_first_not_of(" \t"), s.size()));
        if (StartsWith(s, "/*")) {
            const auto end = s.find("*/", 2);
            if (end == std::string_view::npos) {
                inBlockComment = true;
                continue;
            }
            s.remove_prefix(end + 2);
            s.remove_prefix(std::min(s.find_first_not_of(" \t"), s.size()));
        }
        if (!StartsWith(s, "#")) continue;
        s.remove_prefix(1);
        s.remove_prefix(std::min(s.find_first_not_of(" \t"), s.size()));
        if (!StartsWith(s, "include")) continue;
        s.remove_prefix(7);
        s.remove_prefix(std::min(s.find_first_not_of(" \t"), s.size()));
        if (s.empty() || (s[0] != '"' && s[0] != '<')) continue;
        const char close = s[0] == '"' ? '"' : '>';
        const auto end = s.find(close, 1);
        if (end == std::string_view::npos) continue;
        out.push_back({lineNo, s[0], std::string(s.substr(1, end - 1))});
    }
    return out;
}

std::optional<LayerRule> Broken(std::string_view includerRel, Layer from, Layer to,
                                std::string_view targetRel) {
    if (to == Layer::Library) {
        const bool wrapper = (from == Layer::Engine || from == Layer::Platform) && IsCpp(includerRel);
        // bench/raw/ holds the benches' baselines written on the libraries alone (the same
        // workloads on raw Bullet), which is all they are for; the benches themselves still
        // see only the engine.
        const bool baseline = StartsWith(includerRel, "bench/raw/") && IsCpp(includerRel);
        return wrapper || baseline ? std::nullopt : std::optional(LayerRule::LibraryHeader);
    }
    if (from == Layer::Engine && (to == Layer::Platform || to == Layer::Game ||
                                  to == Layer::Content || to == Layer::App))
        return LayerRule::EngineAbove;
    if (from == Layer::Platform && (to == Layer::Game || to == Layer::Content || to == Layer::App))
        return LayerRule::PlatformAbove;
    if (to == Layer::Content && from != Layer::Content && from != Layer::App && from != Layer::Test)
        return LayerRule::ContentBelowApp;
    if (StartsWith(includerRel, "src/director/") && StartsWith(targetRel, "src/online/"))
        return LayerRule::DirectorOnline;
    return std::nullopt;
}

}  // namespace

const char* LayerRuleName(LayerRule rule) {
    switch (rule) {
    case LayerRule::LibraryHeader: return "library-header";
    case LayerRule::EngineAbove: return "engine-above";
    case LayerRule::PlatformAbove: return "platform-above";
    case LayerRule::ContentBelowApp: return "content-below-app";
    case LayerRule::DirectorOnline: return "director-online";
    }
    return "?";
}

std::string DescribeViolation(const LayerViolation& v) {
    const char* why = "";
    switch (v.rule) {
    case LayerRule::LibraryHeader:
        why = "library headers (Bullet, SDL, GL/EGL/GLES, OpenAL, Recast/Detour, ENet) are included "
              "only by .cpp files under src/engine/ and src/platform/; headers forward-declare";
        break;
    case LayerRule::EngineAbove:
        why = "src/engine/ includes only itself: never src/platform/, a game folder, src/content/ or src/app/";
        break;
    case LayerRule::PlatformAbove:
        why = "src/platform/ includes only itself and src/engine/: never a game folder, src/content/ or src/app/";
        break;
    case LayerRule::ContentBelowApp:
        why = "src/content/ is included only by src/app/, by itself and by tests and benchmarks";
        break;
    case LayerRule::DirectorOnline:
        why = "src/director/ never includes src/online/; types both use live in src/shared/";
        break;
    }
    return v.file + ":" + std::to_string(v.line) + ": #include " + v.include + " breaks [" +
           LayerRuleName(v.rule) + "]: " + why;
}

std::vector<LayerViolation> CheckLayers(const fs::path& rootIn) {
    std::vector<LayerViolation> out;
    std::error_code ec;
    const fs::path root = fs::absolute(rootIn, ec).lexically_normal();
    std::vector<fs::path> files;
    for (const char* top : {"src", "tests", "bench"}) {
        const fs::path dir = root / top;
        if (!fs::is_directory(dir, ec)) continue;
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const auto ext = it->path().extension().string();
            if (std::find(kSourceExtensions.begin(), kSourceExtensions.end(), ext) != kSourceExtensions.end())
                files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());

    for (const auto& file : files) {
        const std::string rel = Relative(file, root);
        const Layer from = LayerOf(rel);
        for (const auto& inc : ReadIncludes(file)) {
            // A quoted name that is a file of the tree is ours, whatever it is called. Any
            // other name is a library's or the system's; one that names no file at all is
            // still read as a path under src/, where the build looks first, so a rule holds
            // for a header that is about to be added too.
            Layer to = Layer::Other;
            std::string target;
            const auto own = inc.open == '"' ? Resolve(root, file, inc.name) : std::nullopt;
            if (own) {
                target = *own;
                to = LayerOf(target);
            } else if (IsLibraryHeader(inc.name)) {
                to = Layer::Library;
            } else if (inc.open == '"') {
                target = "src/" + inc.name;
                to = LayerOf(target);
            }
            if (auto rule = Broken(rel, from, to, target)) {
                const std::string written = inc.open == '"' ? "\"" + inc.name + "\"" : "<" + inc.name + ">";
                out.push_back({rel, inc.line, written, *rule});
            }
        }
    }
    return out;
}
