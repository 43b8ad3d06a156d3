/*
 * Holds the rules for remote calls and for streamed values, and tests arguments against them. A
 * check returns an empty string when the values pass, otherwise the first reason they do not. Rows
 * of the game's shared schema arrive through RegisterGame and RegisterGameStream under one mutex,
 * where the first row of a name stays. Game hands out a copy, so checks on it run without the
 * lock.
 */
#include "platform/multiplayer/CallSchema.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Debug.h"

namespace {
// Guards both the shared schema and the list of clashes.
std::mutex gGameMutex;
// A local static is built on first use, so a row registered before main finds the schema ready
// whatever the order of static initialisation.
CallSchema& GameSchema() {
    static CallSchema schema;
    return schema;
}
// Rows are registered before main, when the log may not be up yet: clashes wait here
// until the schema is first read.
std::vector<std::string>& GameClashes() {
    static std::vector<std::string> clashes;
    return clashes;
}

// Counts the elements of an array argument and gives 0 for everything else. A string has a size
// too, but it is left out because its length has a limit of its own, tested by StringsFit.
std::size_t ArrayLength(const NetValue& v) {
    return std::visit(
        [](const auto& x) -> std::size_t {
            using T = std::decay_t<decltype(x)>;
            if constexpr (requires { x.size(); } && !std::is_same_v<T, std::string>) {
                return x.size();
            } else {
                return 0;
            }
        },
        v);
}

// The limit is in bytes and holds for each string of an array, not for their sum.
bool StringsFit(const NetValue& v, std::size_t max) {
    if (auto* s = std::get_if<std::string>(&v)) return s->size() <= max;
    if (auto* a = std::get_if<std::vector<std::string>>(&v)) {
        return std::all_of(a->begin(), a->end(), [max](const auto& s) { return s.size() <= max; });
    }
    return true;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Floats and vectors, alone or in arrays, must be numbers: a NaN or an infinity sent on to
// the other clients would spread through their physics and animation.
bool AllFinite(const NetValue& v) {
    if (auto* f = std::get_if<float>(&v)) return std::isfinite(*f);
    if (auto* p = std::get_if<Vector3>(&v)) return Finite(*p);
    if (auto* a = std::get_if<std::vector<float>>(&v)) {
        return std::all_of(a->begin(), a->end(), [](float f) { return std::isfinite(f); });
    }
    if (auto* a = std::get_if<std::vector<Vector3>>(&v)) {
        return std::all_of(a->begin(), a->end(), [](Vector3 p) { return Finite(p); });
    }
    return true;
}

// The value of an int or byte argument.
std::optional<std::int32_t> Integral(const NetValue& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
    if (auto* b = std::get_if<std::uint8_t>(&v)) return *b;
    return std::nullopt;
}

// Applies the row's common int range to an int or to each element of an int array; a bound that is
// not set leaves that side open. Byte arguments pass here and are limited through argRules
// instead.
bool IntsFit(const NetValue& v, const CallRow& row) {
    auto fits = [&row](std::int32_t i) {
        return (!row.minInt || i >= *row.minInt) && (!row.maxInt || i <= *row.maxInt);
    };
    if (auto* i = std::get_if<std::int32_t>(&v)) return fits(*i);
    if (auto* a = std::get_if<std::vector<std::int32_t>>(&v))
        return std::all_of(a->begin(), a->end(), fits);
    return true;
}
}  // namespace

CallSchema::CallSchema(std::initializer_list<CallRow> rows) {
    for (const CallRow& r : rows) Register(r);
}

void CallSchema::Register(CallRow row) {
    // Copied before the move, which may leave row.name empty. A later row of the same name
    // replaces the earlier one, unlike in RegisterGame.
    std::string name = row.name;
    rows_[name] = std::move(row);
}

// The pointers lead into this schema and must not outlive it. Sorting by name makes the order
// independent of how the map keeps its rows.
std::vector<const CallRow*> CallSchema::Rows() const {
    std::vector<const CallRow*> out;
    for (const auto& [name, row] : rows_) out.push_back(&row);
    std::sort(out.begin(), out.end(), [](const CallRow* a, const CallRow* b) { return a->name < b->name; });
    return out;
}

std::vector<const StreamRow*> CallSchema::StreamRows() const {
    std::vector<const StreamRow*> out;
    for (const auto& [name, row] : streams_) out.push_back(&row);
    std::sort(out.begin(), out.end(),
              [](const StreamRow* a, const StreamRow* b) { return a->templateName < b->templateName; });
    return out;
}

const CallRow* CallSchema::Find(const std::string& name) const {
    auto it = rows_.find(name);
    return it == rows_.end() ? nullptr : &it->second;
}

std::string CallSchema::Check(const std::string& name, RpcTarget target,
                              const std::vector<NetValue>& args) const {
    const CallRow* row = Find(name);
    if (!row) return "no such call";
    if (std::find(row->targets.begin(), row->targets.end(), target) == row->targets.end()) {
        return "target not allowed";
    }
    // The loop below indexes row->args by the position in args, so the counts have to match first.
    if (args.size() != row->args.size()) return "wrong argument count";
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The type is settled before the limits, since the helpers below let through the types
        // they do not deal with.
        if (TypeOf(args[i]) != row->args[i]) {
            return "argument " + std::to_string(i) + " is " + NetTypeName(TypeOf(args[i])) +
                   ", expected " + NetTypeName(row->args[i]);
        }
        if (ArrayLength(args[i]) > row->maxArrayLength) return "array too long";
        if (!StringsFit(args[i], row->maxStringLength)) return "string too long";
        if (!IntsFit(args[i], *row)) return "int out of range";
        if (!AllFinite(args[i])) return "argument " + std::to_string(i) + " is not finite";
    }
    // These rules narrow single arguments on top of the row's common limits. For index 1 with min
    // 0 and max 3, a value of 7 gives "argument 1 is 7, outside 0 to 3"; a missing bound is
    // printed as "...".
    for (const ArgRule& rule : row->argRules) {
        if (rule.index >= args.size()) continue;  // a row that names a missing argument limits nothing
        if (!rule.min && !rule.max) continue;
        const std::optional<std::int32_t> value = Integral(args[rule.index]);
        // Rules limit a single int or byte; an argument of another type, arrays included, is
        // passed over.
        if (!value) continue;
        if ((rule.min && *value < *rule.min) || (rule.max && *value > *rule.max)) {
            return "argument " + std::to_string(rule.index) + " is " + std::to_string(*value) +
                   ", outside " + (rule.min ? std::to_string(*rule.min) : std::string("...")) +
                   " to " + (rule.max ? std::to_string(*rule.max) : std::string("..."));
        }
    }
    return {};
}

void CallSchema::RegisterStream(StreamRow row) {
    std::string name = row.templateName;
    streams_[name] = std::move(row);
}

const StreamRow* CallSchema::FindStream(const std::string& templateName) const {
    auto it = streams_.find(templateName);
    return it == streams_.end() ? nullptr : &it->second;
}

std::string CallSchema::CheckStream(const std::string& templateName,
                                    const std::vector<NetValue>& values) const {
    // Runs before the row is looked up, so NaN and infinity are refused even for a template that
    // has no row. Such a template is otherwise accepted with whatever values it sends.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!AllFinite(values[i])) return "value " + std::to_string(i) + " is not finite";
    }
    const StreamRow* row = FindStream(templateName);
    if (!row) return {};
    // A row describes a stream as a plain count of floats: with floats at 3, two values give "2
    // values where 3 floats belong". The loop after it then refuses three values if one is not a
    // float.
    if (values.size() != row->floats) {
        return std::to_string(values.size()) + " values where " + std::to_string(row->floats) +
               " floats belong";
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (TypeOf(values[i]) != NetType::Float) {
            return "value " + std::to_string(i) + " is " + NetTypeName(TypeOf(values[i])) +
                   ", expected float";
        }
    }
    return {};
}

CallSchema CallSchema::Game() {
    std::vector<std::string> clashes;
    CallSchema copy;
    {
        std::lock_guard lock(gGameMutex);
        // The swap empties the shared list, so each recorded clash is logged once, and one
        // recorded later waits for the next call.
        clashes.swap(GameClashes());
        copy = GameSchema();
    }
    // Logging happens after the lock is released, so the mutex is not held while the log does its
    // work.
    for (const std::string& name : clashes) {
        Debug::LogErrorF("remote call \"", name,
                         "\" is declared twice with different arguments or rules; the first stays");
    }
    return copy;
}

void CallSchema::RegisterGame(CallRow row) {
    std::lock_guard lock(gGameMutex);
    // An identical repeat is dropped silently. One that differs is dropped too, but its name is
    // kept for Game to report.
    if (const CallRow* had = GameSchema().Find(row.name)) {
        if (!(*had == row)) GameClashes().push_back(row.name);
        return;
    }
    GameSchema().Register(std::move(row));
}

// Follows the same rule as RegisterGame and shares its clash list; the "stream of " prefix tells
// the two kinds apart in the log.
void CallSchema::RegisterGameStream(StreamRow row) {
    std::lock_guard lock(gGameMutex);
    if (const StreamRow* had = GameSchema().FindStream(row.templateName)) {
        if (!(*had == row)) GameClashes().push_back("stream of " + row.templateName);
        return;
    }
    GameSchema().RegisterStream(std::move(row));
}
