#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/app/AppOptions.h"
#include "engine/app/HeadlessBackend.h"
#include "engine/app/window/OffscreenBackend.h"
#include "engine/app/window/SdlWindowBackend.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/UiScriptCommands.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    std::string error;
    const auto options = AppOptions::Parse(args, error, Content::Flags());
    if (!options) {
        std::fprintf(stderr, "korvath: %s\n%s", error.c_str(), AppOptions::Usage("korvath", Content::Flags()).c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", AppOptions::Usage("korvath", Content::Flags()).c_str());
        return 0;
    }
    UiScriptCommands::Register();  // "press" and "type" for --script
    // "capture FILE": a picture of that frame, for scripted looks at a scene whose moment
    // only a wait can find.
    ScriptedInput::AddCommand("capture", "capture FILE", [](std::span<const std::string> a) {
        std::optional<ScriptedInput::Parsed> p;
        if (a.size() == 1) p = ScriptedInput::Parsed{[path = a[0]] { ScreenCapture::CaptureScreenshot(path); }, {}};
        return p;
    });
    // A headless run draws only when a screenshot is asked for, off-screen.
    std::unique_ptr<AppBackend> backend;
    if (options->headless && !options->screenshot.empty()) backend = std::make_unique<OffscreenBackend>();
    else if (options->headless) backend = std::make_unique<HeadlessBackend>();
    else backend = std::make_unique<SdlWindowBackend>();
    return RunApp(*backend, *options, &Content::Boot);
}
