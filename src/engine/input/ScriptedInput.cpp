/*
 * Turns a text script into timed steps and plays them back at the start of each frame. Loading
 * splits the text into lines and tokens, lets the parser of the named command check the arguments,
 * and stores the closure it returns, so bad lines are reported at load time and nothing is parsed
 * during play. BeginFrame() then walks the sorted steps, runs those that are due and stops at a
 * wait whose condition does not hold yet. A listener on the log event collects lines for log
 * waits, and RunStep() moves the mark from which the next wait searches. Commands added by the
 * program live in one list shared by all contexts and guarded by a mutex.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <span>
#include <sstream>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyNames.h"
#include "engine/input/VirtualInput.h"

namespace {

using Args = std::span<const std::string>;
using Action = std::function<void()>;

// Splits on blanks; "double quotes" keep spaces inside one token.
std::optional<std::vector<std::string>> Tokenize(std::string_view line) {
    // An empty result means a blank or comment line; nullopt is kept for an unclosed quote, so
    // that Parse() can report one and pass over the other.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        // Scripts are read in binary mode, so a Windows line ending leaves a '\r' here; it counts
        // as a blank.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // A '#' starts a comment only where a token could start: a#b stays one token, and a '#'
        // inside quotes is kept.
        if (line[i] == '#') break;
        if (line[i] == '"') {
            // There are no escapes: the next quote ends the token. An empty pair gives an empty
            // token, and text right after the closing quote starts a new one.
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            out.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') {
            ++end;
        }
        out.emplace_back(line.substr(i, end - i));
        i = end;
    }
    return out;
}

// Refuses anything but a complete number: "1.5x" stops early, and an empty string or a leading '+'
// fails outright. from_chars ignores the locale, so the decimal separator is a point everywhere.
std::optional<float> Number(const std::string& s) {
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Same rule for whole numbers: "1.5" is refused because reading stops at the point, and a value
// too large for int fails as well.
std::optional<int> Integer(const std::string& s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// n numbers from args[first...], all or nothing.
std::optional<std::vector<float>> Numbers(Args args, std::size_t first, std::size_t n) {
    // The count must match exactly, so surplus arguments are refused too. For "touch down 0 640
    // 360" the four arguments equal first 2 plus n 2.
    if (args.size() != first + n) return std::nullopt;
    std::vector<float> v;
    for (std::size_t i = first; i < args.size(); ++i) {
        const auto x = Number(args[i]);
        if (!x) return std::nullopt;
        v.push_back(*x);
    }
    return v;
}

// Three outcomes in one value: callers first test that it is present, then read true as down and
// false as up.
std::optional<bool> UpDown(const std::string& s) {
    if (s == "down") return true;
    if (s == "up") return false;
    return std::nullopt;
}

// Like the other parsers here, it checks everything now and returns a closure to run later. The
// closure holds copies, because the tokens are gone once the line has been parsed.
std::optional<Action> ParseKey(Args a) {
    if (a.size() != 2) return std::nullopt;
    const KeyCode key = KeyNames::FromName(a[0]);
    const auto down = UpDown(a[1]);
    if (key == KeyCode::None || !down) return std::nullopt;
    return [key, d = *down] { InputFeed::Key(key, d); };
}

std::optional<Action> ParseTouch(Args a) {
    // Cancel takes no position, so it is handled before the four-argument forms.
    if (a.size() == 2 && a[0] == "cancel") {
        const auto id = Integer(a[1]);
        if (!id) return std::nullopt;
        return [id = *id] { InputFeed::PointerCancel(id); };
    }
    if (a.size() != 4) return std::nullopt;
    const auto id = Integer(a[1]);
    const auto xy = Numbers(a, 2, 2);
    if (!id || !xy) return std::nullopt;
    const Vector2 p{(*xy)[0], (*xy)[1]};
    if (a[0] == "down") return [id = *id, p] { InputFeed::PointerDown(id, p); };
    if (a[0] == "move") return [id = *id, p] { InputFeed::PointerMove(id, p); };
    if (a[0] == "up") return [id = *id, p] { InputFeed::PointerUp(id, p); };
    // Four well-formed arguments with an unknown verb still fail, and the caller then logs the
    // usage text.
    return std::nullopt;
}

std::optional<Action> ParseMouse(Args a) {
    if (a.size() == 3 && (a[0] == "move" || a[0] == "delta")) {
        const auto xy = Numbers(a, 1, 2);
        if (!xy) return std::nullopt;
        const Vector2 p{(*xy)[0], (*xy)[1]};
        if (a[0] == "move") return [p] { InputFeed::MouseMove(p); };
        return [p] { InputFeed::MouseDelta(p); };
    }
    if (a.size() == 5 && a[0] == "button") {
        const auto b = Integer(a[1]);
        const auto down = UpDown(a[2]);
        // Position starts at index 3, after the word, the button number and the direction.
        const auto xy = Numbers(a, 3, 2);
        if (!b || !down || !xy) return std::nullopt;
        return [b = *b, d = *down, p = Vector2{(*xy)[0], (*xy)[1]}] {
            InputFeed::MouseButton(b, d, p);
        };
    }
    return std::nullopt;
}

std::optional<Action> ParseWheel(Args a) {
    const auto v = Numbers(a, 0, 1);
    if (!v) return std::nullopt;
    return [dy = (*v)[0]] { InputFeed::Wheel(dy); };
}

std::optional<Action> ParseText(Args a) {
    // The text must be a single token, so text with spaces has to be quoted.
    if (a.size() != 1) return std::nullopt;
    return [t = a[0]] { InputFeed::TextInput(t); };
}

std::optional<Action> ParseAxis(Args a) {
    if (a.size() != 2) return std::nullopt;
    const auto v = Number(a[1]);
    if (!v) return std::nullopt;
    return [name = a[0], v = *v] { VirtualInput::SetAxis(name, v); };
}

// Both directions take a name alone, so the direction is settled here and picks which closure is
// returned.
std::optional<Action> ParseButton(Args a) {
    if (a.size() != 2) return std::nullopt;
    const auto down = UpDown(a[1]);
    if (!down) return std::nullopt;
    if (*down) return [name = a[0]] { VirtualInput::SetButtonDown(name); };
    return [name = a[0]] { VirtualInput::SetButtonUp(name); };
}

std::optional<Action> ParseGyro(Args a) {
    // Must come before a[0] is read, as a bare "gyro" passes no arguments.
    if (a.empty()) return std::nullopt;
    const std::string& what = a[0];
    if (what == "available") {
        const auto on = Numbers(a, 1, 1);
        if (!on) return std::nullopt;
        // Any number other than zero switches it on.
        return [on = (*on)[0] != 0.f] { InputFeed::GyroAvailable(on); };
    }
    if (what == "attitude") {
        const auto q = Numbers(a, 1, 4);
        if (!q) return std::nullopt;
        const Quaternion r{(*q)[0], (*q)[1], (*q)[2], (*q)[3]};
        return [r] { InputFeed::GyroAttitude(r); };
    }
    using Feed = void (*)(const Vector3&);
    // The four vector readings share one signature, so a function pointer picks the target. It
    // stays null for an unknown word, which is refused below together with a wrong number count.
    Feed feed = nullptr;
    if (what == "rate") feed = &InputFeed::GyroRotationRate;
    if (what == "unbiased") feed = &InputFeed::GyroRotationRateUnbiased;
    if (what == "gravity") feed = &InputFeed::GyroGravity;
    if (what == "user") feed = &InputFeed::GyroUserAcceleration;
    const auto v = Numbers(a, 1, 3);
    if (!feed || !v) return std::nullopt;
    return [feed, v = Vector3{(*v)[0], (*v)[1], (*v)[2]}] { feed(v); };
}

std::optional<Action> ParseAccel(Args a) {
    if (!a.empty() && a[0] == "available") {
        const auto on = Numbers(a, 1, 1);
        if (!on) return std::nullopt;
        return [on = (*on)[0] != 0.f] { InputFeed::AccelerometerAvailable(on); };
    }
    // Without a leading keyword the numbers start at index 0, as in "accel 0 0 -1".
    const auto v = Numbers(a, 0, 3);
    if (!v) return std::nullopt;
    return [v = Vector3{(*v)[0], (*v)[1], (*v)[2]}] { InputFeed::Accelerometer(v); };
}

std::optional<Action> ParseQuit(Args a) {
    if (!a.empty()) return std::nullopt;
    return [] { Application::Quit(); };
}

std::optional<Action> ParseRelease(Args a) {
    if (!a.empty()) return std::nullopt;
    return [] { InputFeed::ReleaseAll(); };
}

// A plain function pointer and views of literals keep the built-in table constexpr.
struct Command {
    std::string_view name;
    std::optional<Action> (*parse)(Args);
    std::string_view usage;
};

// Declared ahead because the log wait below needs it before its definition.
ScriptedInput& Script();

// Kept out of kCommands because its result is a condition instead of an action. The action stays
// empty, and the condition is evaluated during play.
std::optional<ScriptedInput::Parsed> ParseWait(Args a) {
    if (a.size() != 2) return std::nullopt;
    if (a[0] == "scene") {
        return ScriptedInput::Parsed{{}, [name = a[1]] {
                                         const Scene active = SceneManager::GetActiveScene();
                                         return active.isLoaded() && active.name() == name;
                                     }};
    }
    if (a[0] == "log") {
        // Looks the script up when asked, not when parsed, so it reads the log lines of the
        // context that is current then.
        return ScriptedInput::Parsed{{}, [text = a[1]] { return Script().LoggedSinceLastStep(text); }};
    }
    return std::nullopt;
}

// Owns its strings, unlike Command, since AddCommand() receives them at run time.
struct ExtraCommand {
    std::string name, usage;
    ScriptedInput::Parser parse;
};
// Held both when a command is added and when Parse() searches the list.
std::mutex gExtraMutex;
// Built on first use, so the list exists however early a command is added.
std::vector<ExtraCommand>& ExtraCommands() {
    static std::vector<ExtraCommand> commands;
    return commands;
}
// Reaching this count triggers a trim, but lines from the mark onwards are kept even if that
// exceeds it.
constexpr std::size_t kKeptLogLines = 4096;

constexpr Command kCommands[] = {
    {"key", &ParseKey, "key NAME down|up"},
    {"touch", &ParseTouch, "touch down|move|up ID X Y, or touch cancel ID"},
    {"mouse", &ParseMouse, "mouse move X Y, mouse delta DX DY, or mouse button B down|up X Y"},
    {"wheel", &ParseWheel, "wheel DY"},
    {"text", &ParseText, "text \"TEXT\""},
    {"axis", &ParseAxis, "axis NAME VALUE"},
    {"button", &ParseButton, "button NAME down|up"},
    {"gyro", &ParseGyro, "gyro available 0|1, gyro attitude X Y Z W, or gyro rate|unbiased|gravity|user X Y Z"},
    {"accel", &ParseAccel, "accel X Y Z, or accel available 0|1"},
    {"release", &ParseRelease, "release"},
    {"quit", &ParseQuit, "quit"},
};

ScriptedInput& Script() { return Engine::Get().Service<ScriptedInput>(); }

}  // namespace

// Just ahead of InputState, so scripted events land in the frame they name.
ScriptedInput::ScriptedInput() : EngineSystem(InputState::kOrder - 1) {
    // The pointer is remembered so that the destructor removes the listener from the very event it
    // was added to. The listener captures this and must not outlive the object.
    logEvent_ = &Debug::messageReceived();
    logToken_ = logEvent_->Add([this](const std::string& text, LogType) {
        // Without steps no wait can ask, so nothing is stored.
        if (steps_.empty()) return;
        if (logLines_.size() >= kKeptLogLines) {
            // Forget the oldest half; what a wait may still look at stays.
            const std::size_t drop = std::min(markLine_, logLines_.size() / 2);
            // With 4096 lines and the mark at 3000, 2048 lines go and the mark becomes 952; with
            // the mark at 100 only 100 go. Both indexes move down by the same amount to keep
            // pointing at the same lines.
            logLines_.erase(logLines_.begin(), logLines_.begin() + static_cast<std::ptrdiff_t>(drop));
            markLine_ -= drop;
            matchedLine_ = matchedLine_ > drop ? matchedLine_ - drop : 0;
        }
        logLines_.push_back(text);
    });
}

// The context's log event outlives its systems.
ScriptedInput::~ScriptedInput() { logEvent_->Remove(logToken_); }

void ScriptedInput::AddCommand(std::string name, std::string usage, Parser parse) {
    std::lock_guard lock(gExtraMutex);
    auto& extra = ExtraCommands();
    // Adding a name again replaces the earlier entry. A built-in command of the same name still
    // wins, because Parse() looks there first.
    std::erase_if(extra, [&](const ExtraCommand& c) { return c.name == name; });
    extra.push_back({std::move(name), std::move(usage), std::move(parse)});
}

// Searches from the oldest unconsumed line, so the earliest match counts. A hit also changes
// state: it records where the next search should begin, and RunStep() picks that up.
bool ScriptedInput::LoggedSinceLastStep(std::string_view text) {
    for (std::size_t i = markLine_; i < logLines_.size(); ++i) {
        if (logLines_[i].find(text) == std::string::npos) continue;
        matchedLine_ = i + 1;
        matched_ = true;
        return true;
    }
    return false;
}

bool ScriptedInput::Load(const std::string& path) {
    // Passing an error code selects the is_directory overload that reports failure without
    // throwing.
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    // A folder opens like a file on Linux and reads as nothing.
    if (!in || std::filesystem::is_directory(path, ec)) {
        Debug::LogErrorF("input script ", path, " cannot be read; no scripted input");
        // Loading empty text drops the previous script, so its remaining steps do not run on after
        // a failed load.
        LoadText("", path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    LoadText(text.str(), path);
    return true;
}

void ScriptedInput::LoadText(std::string_view text, std::string_view sourceName) {
    // The input state must be in the frame loop before the first scripted frame runs.
    Engine::Get().Service<InputState>();
    ScriptedInput& s = Script();
    // Position, frame shift and log history belong to the old script. A leftover shift would delay
    // every new step, and old log lines could satisfy a new wait.
    s.steps_.clear();
    s.next_ = 0;
    s.shift_ = 0;
    s.logLines_.clear();
    s.markLine_ = 0;
    s.Parse(text, sourceName);
}

void ScriptedInput::LoadFromOptions(const AppOptions& options) {
    // An empty path means no script was asked for, which is not an error.
    if (!options.script.empty()) Load(options.script);
}

int ScriptedInput::pendingCount() {
    const ScriptedInput& s = Script();
    // Waits count as well, including one that is currently holding the script.
    return static_cast<int>(s.steps_.size() - s.next_);
}

void ScriptedInput::Parse(std::string_view text, std::string_view sourceName) {
    int lineNo = 0;
    std::size_t start = 0;
    // The test includes the end of the text, so an empty text passes through once as a blank line,
    // as does whatever follows a final newline; both are skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line needs no newline.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before any line is skipped, so messages give the real line number.
        ++lineNo;

        auto fail = [&](std::string_view why) {
            Debug::LogErrorF("input script ", sourceName, " line ", lineNo, ": ", why,
                             "; line skipped");
        };
        const auto tokens = Tokenize(line);
        if (!tokens) {
            fail("unclosed quote");
            continue;
        }
        if (tokens->empty()) continue;
        const auto frame = Integer((*tokens)[0]);
        // The size is checked here so that reading the command name below is valid; a lone "10" is
        // refused.
        if (!frame || *frame < 0 || tokens->size() < 2) {
            fail("expected a frame number and a command");
            continue;
        }
        const std::string& name = (*tokens)[1];
        // A view into this line's tokens, valid only for this pass of the loop, so parsers must
        // copy what they keep.
        const Args args = Args(*tokens).subspan(2);
        std::optional<Parsed> parsed;
        std::string usage;
        // Kept apart from parsed to tell an unknown command from a known one with bad arguments;
        // only the latter gets the usage text.
        bool known = false;
        for (const Command& c : kCommands) {
            if (c.name != name) continue;
            known = true;
            usage = c.usage;
            if (auto action = c.parse(args)) parsed = Parsed{std::move(*action), {}};
        }
        if (name == "wait") {
            known = true;
            usage = "wait scene NAME, or wait log \"TEXT\"";
            parsed = ParseWait(args);
        }
        if (!known) {
            // The lock stays held while the added parser runs, so such a parser must not call
            // AddCommand().
            std::lock_guard lock(gExtraMutex);
            for (const ExtraCommand& c : ExtraCommands()) {
                if (c.name != name) continue;
                known = true;
                usage = c.usage;
                parsed = c.parse(args);
            }
        }
        if (!known) {
            fail("unknown command \"" + name + "\"");
            continue;
        }
        if (!parsed) {
            fail("expected " + usage);
            continue;
        }
        steps_.push_back({*frame, std::move(parsed->action), std::move(parsed->until)});
    }
    // Lines may be written in any frame order. The sort must be stable, because steps of one frame
    // have to run as written, such as a mouse move before a button press.
    std::stable_sort(steps_.begin(), steps_.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
}

void ScriptedInput::RunStep(Step& step) {
    // A wait usually has no action, and calling an empty std::function would throw.
    if (step.action) step.action();
    // A log wait leaves the lines after its own for the next one: a scene that logs two
    // things in one frame can be waited for line by line.
    markLine_ = matched_ ? matchedLine_ : logLines_.size();
    // Cleared so that the next step, unless it is a log wait too, moves the mark to the end of the
    // log.
    matched_ = false;
}

// Runs each due step in order, possibly several in one frame. Example: a wait written for frame 10
// and met in frame 25 sets the shift to 15, so a step at 12 runs in frame 27, while another at 10
// runs at once. A later wait replaces the shift instead of adding to it, since it is measured from
// the frame number as written.
void ScriptedInput::BeginFrame() {
    const int frame = Time::frameCount();
    // Steps for frames already gone (a script loaded late) run now rather than never.
    while (next_ < steps_.size() && steps_[next_].frame + shift_ <= frame) {
        Step& step = steps_[next_];
        if (step.until) {
            // Returning without advancing next_ holds back all later steps, even those already
            // due.
            if (!step.until()) return;  // held; asked again next frame
            // Later lines keep their distance from the wait, counted from now.
            shift_ = frame - step.frame;
        }
        // Advanced before the step runs, so an action that asks pendingCount() no longer finds
        // itself counted.
        ++next_;
        RunStep(step);
    }
}
