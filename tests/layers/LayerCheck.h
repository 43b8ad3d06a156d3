#pragma once

// Reads every #include under src/, tests/ and bench/ of a source tree and reports the ones
// that break the layers: calls go downwards only (app -> content -> game -> platform ->
// engine -> libraries), and the libraries are seen by engine and platform .cpp files alone.

#include <filesystem>
#include <string>
#include <vector>

enum class LayerRule {
    LibraryHeader,   // a library header outside a .cpp under src/engine/ or src/platform/
    EngineAbove,     // src/engine/ reaching up into platform, a game folder, content or app
    PlatformAbove,   // src/platform/ reaching up into a game folder, content or app
    ContentBelowApp, // src/content/ included by anything but app, content itself, tests, bench
    DirectorOnline,  // the single-player director reaching into the online mode
};

struct LayerViolation {
    std::string file;     // relative to the tree's root, with forward slashes
    int line = 0;         // 1-based
    std::string include;  // as written, with its quotes or angle brackets
    LayerRule rule = LayerRule::LibraryHeader;
};

// Short name of a rule, as the messages print it ("library-header", "engine-above", ...).
const char* LayerRuleName(LayerRule rule);

// "src/engine/ui/Canvas.h:12: #include <SDL.h> [library-header] ..." with the rule spelt out.
std::string DescribeViolation(const LayerViolation& v);

// Every violation in the tree at `root`, in file then line order. A tree without src/ gives none.
std::vector<LayerViolation> CheckLayers(const std::filesystem::path& root);
