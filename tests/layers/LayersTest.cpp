// The include rules between the layers, checked on the real tree and shown to catch each
// kind of break on small trees written for the test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "LayerCheck.h"

namespace fs = std::filesystem;

namespace {

fs::path SourceRoot() {
    if (const char* dir = std::getenv("KORVATH_SOURCE_DIR")) return dir;
    return KORVATH_SOURCE_ROOT;
}

std::string Describe(const std::vector<LayerViolation>& found) {
    std::string out;
    for (const auto& v : found) out += "  " + DescribeViolation(v) + "\n";
    return out;
}

// A throwaway source tree under the system's temporary folder, removed with the test; the
// process id keeps parallel runs (and other checkouts' runs) apart.
class ScratchTree {
public:
    explicit ScratchTree(const std::string& name)
        : root_(fs::temp_directory_path() / ("korvath-layers-" + name + "-" +
                                              std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~ScratchTree() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void Write(const std::string& rel, const std::string& text) const {
        const fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

}  // namespace

TEST(Layers, sourceTreeKeepsItsLayers) {
    const fs::path root = SourceRoot();
    ASSERT_TRUE(fs::is_directory(root / "src" / "engine")) << "no source tree at " << root;
    const auto found = CheckLayers(root);
    EXPECT_TRUE(found.empty()) << found.size() << " include(s) break the layers:\n" << Describe(found);
}

// One file with one include, and what the checker must say about it: the rule, or nothing.
struct IncludeCase {
    const char* name;
    const char* file;
    const char* include;  // the directive's argument, quotes or brackets included
    bool breaks;
    LayerRule rule;
};

const IncludeCase kIncludes[] = {
    // Library headers: only .cpp files of the engine and the platform stand-ins.
    {"engineCppWrapsBullet", "src/engine/physics/World.cpp", "<btBulletDynamicsCommon.h>", false, {}},
    {"platformCppWrapsEnet", "src/platform/multiplayer/Net.cpp", "<enet/enet.h>", false, {}},
    {"engineHeaderIncludesSdl", "src/engine/input/Keys.h", "<SDL.h>", true, LayerRule::LibraryHeader},
    {"engineHeaderIncludesGles", "src/engine/render/Gpu.h", "<GLES3/gl3.h>", true, LayerRule::LibraryHeader},
    {"platformHeaderIncludesEnet", "src/platform/multiplayer/Net.h", "<enet/enet.h>", true, LayerRule::LibraryHeader},
    {"gameCppIncludesBullet", "src/player/Shooter.cpp", "<LinearMath/btVector3.h>", true, LayerRule::LibraryHeader},
    {"gameCppIncludesOpenAl", "src/director/AudioManager.cpp", "<AL/al.h>", true, LayerRule::LibraryHeader},
    {"gameCppIncludesEgl", "src/interface/Hud.cpp", "<EGL/egl.h>", true, LayerRule::LibraryHeader},
    {"gameCppIncludesDetour", "src/vehicles/Traffic.cpp", "<recastnavigation/DetourNavMesh.h>", true, LayerRule::LibraryHeader},
    {"contentIncludesBareRecast", "src/content/world/City.cpp", "\"Recast.h\"", true, LayerRule::LibraryHeader},
    {"testIncludesSdl", "tests/engine/input/KeysTest.cpp", "<SDL.h>", true, LayerRule::LibraryHeader},
    {"benchIncludesBullet", "bench/physics.cpp", "<btBulletDynamicsCommon.h>", true, LayerRule::LibraryHeader},
    {"rawBaselineCppIncludesBullet", "bench/raw/RawBullet.cpp", "<btBulletDynamicsCommon.h>", false, {}},
    {"rawBaselineHeaderIncludesBullet", "bench/raw/RawBullet.h", "<btBulletDynamicsCommon.h>", true, LayerRule::LibraryHeader},
    {"gameIncludesTheStandardLibrary", "src/player/Shooter.h", "<vector>", false, {}},
    {"gameIncludesJson", "src/services/Shop.cpp", "<nlohmann/json.hpp>", false, {}},
    // The engine sees only itself.
    {"engineIncludesEngine", "src/engine/ui/Button.h", "\"engine/core/Behaviour.h\"", false, {}},
    {"engineIncludesPlatform", "src/engine/ui/Button.cpp", "\"platform/ads/AdProvider.h\"", true, LayerRule::EngineAbove},
    {"engineIncludesGame", "src/engine/core/Engine.cpp", "\"director/GameManager.h\"", true, LayerRule::EngineAbove},
    {"engineIncludesShared", "src/engine/physics/Rigidbody.cpp", "\"shared/HitRoutes.h\"", true, LayerRule::EngineAbove},
    {"engineIncludesContent", "src/engine/render/Shader.cpp", "\"content/Content.h\"", true, LayerRule::EngineAbove},
    // The platform stand-ins see the engine and themselves.
    {"platformIncludesEngine", "src/platform/ads/AdProvider.h", "\"engine/ui/Canvas.h\"", false, {}},
    {"platformIncludesGame", "src/platform/ads/AdProvider.cpp", "\"services/AdManager.h\"", true, LayerRule::PlatformAbove},
    {"platformIncludesOnline", "src/platform/multiplayer/Room.h", "\"online/match/Match.h\"", true, LayerRule::PlatformAbove},
    {"platformIncludesContent", "src/platform/analytics/Config.cpp", "\"content/Content.h\"", true, LayerRule::PlatformAbove},
    // Content sits above the game and is reached only from the app and from tests.
    {"appIncludesContent", "src/app/korvath/main.cpp", "\"content/Content.h\"", false, {}},
    {"contentIncludesContent", "src/content/world/City.cpp", "\"content/common/Meshes.h\"", false, {}},
    {"testIncludesContent", "tests/content/world/CityTest.cpp", "\"content/world/City.h\"", false, {}},
    {"benchIncludesContent", "bench/world.cpp", "\"content/Content.h\"", false, {}},
    {"gameIncludesContent", "src/director/Loader.cpp", "\"content/Content.h\"", true, LayerRule::ContentBelowApp},
    {"sharedIncludesContent", "src/shared/WeaponType.h", "\"content/weapons/Weapons.h\"", true, LayerRule::ContentBelowApp},
    {"newGameFolderIncludesContent", "src/garage/Garage.cpp", "\"content/Content.h\"", true, LayerRule::ContentBelowApp},
    // The single-player director and the online mode meet only in shared/.
    {"directorIncludesShared", "src/director/ProgressManager.h", "\"shared/Costume.h\"", false, {}},
    {"directorIncludesOnline", "src/director/ProgressManager.h", "\"online/interface/Costume.h\"", true, LayerRule::DirectorOnline},
    {"onlineIncludesDirector", "src/online/match/Match.cpp", "\"director/GameManager.h\"", false, {}},
};

class LayersIncludeTest : public testing::TestWithParam<IncludeCase> {};

TEST_P(LayersIncludeTest, reportsTheFileLineAndRule) {
    const IncludeCase& c = GetParam();
    ScratchTree tree(c.name);
    // Two lines of preamble so the line number is seen to be the include's own.
    tree.Write(c.file, std::string("#pragma once\n\n#include ") + c.include + "\n");
    const auto found = CheckLayers(tree.root());
    if (!c.breaks) {
        EXPECT_TRUE(found.empty()) << Describe(found);
        return;
    }
    ASSERT_EQ(found.size(), 1u) << Describe(found);
    EXPECT_EQ(found[0].file, c.file);
    EXPECT_EQ(found[0].line, 3);
    EXPECT_EQ(found[0].rule, c.rule);
    const std::string text = DescribeViolation(found[0]);
    EXPECT_NE(text.find(std::string(c.file) + ":3:"), std::string::npos) << text;
    EXPECT_NE(text.find(c.include), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("[") + LayerRuleName(c.rule) + "]"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Table, LayersIncludeTest, testing::ValuesIn(kIncludes),
    [](const auto& info) { return std::string(info.param.name); });

// Includes are resolved the way the compiler finds them, so a test's own helper next to it
// and a header named like a library but living in the tree are not taken for what they are not.
TEST(Layers, quotedIncludesResolveNextToTheFileFirst) {
    ScratchTree tree("resolve");
    tree.Write("tests/engine/nav/NavFixture.h", "#pragma once\n");
    tree.Write("tests/engine/nav/NavTest.cpp", "#include \"NavFixture.h\"\n#include \"support/Probe.h\"\n");
    tree.Write("tests/support/Probe.h", "#pragma once\n");
    tree.Write("src/engine/nav/DetourPath.h", "#pragma once\n");
    tree.Write("src/engine/nav/Agent.h", "#include \"DetourPath.h\"\n#include \"engine/nav/DetourPath.h\"\n");
    const auto found = CheckLayers(tree.root());
    EXPECT_TRUE(found.empty()) << Describe(found);
}

// Commented-out includes are not includes, a "/*" in a string hides nothing, and every real
// break in a file is reported, in order.
TEST(Layers, skipsCommentsAndReportsEveryBreakInOrder) {
    ScratchTree tree("comments");
    tree.Write("src/engine/render/Gpu.h",
               "#pragma once\n"
               "// #include <GLES3/gl3.h>\n"
               "/* a note\n"
               "#include <EGL/egl.h>\n"
               "*/\n"
               "  #  include <SDL.h>\n"
               "#include \"player/PlayerController.h\"\n"
               "/* kept for the shader list */ #include \"content/Content.h\"\n"
               "const char* kGlob = \"shaders/*.glsl\";\n"
               "#include <AL/al.h>\n");
    const auto found = CheckLayers(tree.root());
    ASSERT_EQ(found.size(), 4u) << Describe(found);
    EXPECT_EQ(found[0].line, 6);
    EXPECT_EQ(found[0].rule, LayerRule::LibraryHeader);
    EXPECT_EQ(found[1].line, 7);
    EXPECT_EQ(found[1].rule, LayerRule::EngineAbove);
    EXPECT_EQ(found[2].line, 8);
    EXPECT_EQ(found[2].rule, LayerRule::EngineAbove);
    EXPECT_EQ(found[3].line, 10);
    EXPECT_EQ(found[3].rule, LayerRule::LibraryHeader);
}
