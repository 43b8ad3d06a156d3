/*
 * Turns the command line into an AppOptions and builds the matching help text. Parse walks the
 * arguments once, trying the engine's own flags before the game's, and gives up at the first
 * mistake with a message in `error`. Rules that span several flags wait until the walk is done.
 * Usage keeps its own list of the engine's flags, so a flag added to Parse must be added there
 * too.
 */
#include "engine/app/AppOptions.h"

#include <algorithm>
#include <charconv>

namespace {
// The whole string has to be the number: "12a" stops at the 'a', short of `end`, and fails. Empty
// text, a leading space or '+', and values too big for an int fail as well.
bool ParseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

// A plain switch is stored with an empty value, so only HasFlag tells it from a flag that was not
// given.
std::string AppOptions::Flag(const std::string& name) const {
    const auto it = gameFlags.find(name);
    return it == gameFlags.end() ? std::string() : it->second;
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error,
                                            const std::vector<GameFlag>& game) {
    AppOptions o;
    // Starts at 1 because the first argument is the program's name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value so the loop does not read it as a flag next. Whatever follows
        // is taken, even if it begins with dashes.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--real-time") {
            o.realTime = true;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return std::nullopt;
            if (!ParseInt(*v, o.frames) || o.frames < 0) {
                error = "--frames needs a number of frames, not " + *v;
                return std::nullopt;
            }
        } else if (a == "--data") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--script") {
            const std::string* v = value("a file name");
            if (!v) return std::nullopt;
            o.script = *v;
        } else if (a == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--size") {
            const std::string* v = value("a size like 1280x720");
            if (!v) return std::nullopt;
            // Splits at the first 'x', so "1280x720x2" leaves "720x2" for the height, which
            // ParseInt refuses.
            const auto x = v->find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v->substr(0, x), w) || !ParseInt(v->substr(x + 1), h) ||
                w < 160 || h < 120 || w > 8192 || h > 8192) {
                error = "--size needs a size like 1280x720, not " + *v;
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else {
            const auto flag = std::find_if(game.begin(), game.end(), [&](const GameFlag& f) { return f.name == a; });
            if (flag == game.end()) {
                error = "unknown argument " + a;
                return std::nullopt;
            }
            if (flag->valueHint.empty()) {
                // The key keeps its dashes, so lookups need "--name" in full; a repeated flag
                // keeps its last value.
                o.gameFlags[a] = "";
            } else {
                const std::string* v = value(flag->valueHint.c_str());
                if (!v) return std::nullopt;
                o.gameFlags[a] = *v;
            }
        }
    }
    // Checked after the loop so the two flags may come in either order. The default of -1 frames
    // fails here too, since an open-ended run has no known last frame.
    if (!o.help && !o.screenshot.empty() && o.frames < 1) {
        error = "--screenshot needs --frames N (1 or more): the last of the N frames is saved";
        return std::nullopt;
    }
    return o;
}

std::string AppOptions::Usage(const std::string& program, const std::vector<GameFlag>& game) {
    std::string usage = "usage: " + program + " [options]\n"
           "  --headless          run with no window and no sound device\n"
           "  --frames N          stop after N frames (headless frames are 1/60 s)\n"
           "  --real-time         headless frames keep to the clock (runs against a room server)\n"
           "  --data DIR          keep saves and preferences in DIR\n"
           "  --screenshot FILE   with --frames N, save the last frame to FILE (.png or .jpg);\n"
           "                      with --headless the frames are drawn off-screen\n"
           "  --script FILE       scripted input for headless runs\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --scene NAME        open only the scene NAME (for checks and screenshots)\n"
           "  --help              show this\n";
    for (const GameFlag& f : game) {
        std::string left = "  " + f.name + (f.valueHint.empty() ? "" : " " + f.valueHint);
        // Help starts at column 22, as in the fixed lines above; a longer left part, such as one
        // of 31 characters, gets a single space instead.
        if (left.size() < 22) left.resize(22, ' ');
        else left += ' ';
        usage += left + f.help + "\n";
    }
    return usage;
}
