/*
 * Turns a call schema into JSON text and back. Write walks the rows in the order the schema hands
 * them out and gives every key of every row, unset limits included; Read looks each key up with
 * at(), so a missing one throws. Exceptions raised on the way end in one catch, which logs the
 * reason and returns nothing, so a caller gets a whole schema or none. A key renamed or added on
 * one side must be changed on the other too.
 */
#include "platform/multiplayer/CallSchemaFile.h"

#include <nlohmann/json.hpp>

#include "engine/app/Debug.h"

namespace {
using nlohmann::json;

// An unset limit is written as null rather than left out, because Read needs the key to be there.
json Optional(const std::optional<std::int32_t>& v) { return v ? json(*v) : json(nullptr); }
std::optional<std::int32_t> Optional(const json& j) {
    if (j.is_null()) return std::nullopt;
    return j.get<std::int32_t>();
}
}  // namespace

std::string CallSchemaFile::Write(const CallSchema& schema) {
    json calls = json::array();
    for (const CallRow* r : schema.Rows()) {
        json targets = json::array(), args = json::array(), rules = json::array();
        // Targets go out as enum numbers but argument types as names, so reordering RpcTarget
        // changes what an existing text means, while renaming a type makes the old text fail to
        // read.
        for (RpcTarget t : r->targets) targets.push_back(static_cast<int>(t));
        for (NetType t : r->args) args.push_back(NetTypeName(t));
        for (const ArgRule& a : r->argRules) {
            rules.push_back({{"index", a.index}, {"min", Optional(a.min)}, {"max", Optional(a.max)},
                             {"check", static_cast<int>(a.check)}});
        }
        calls.push_back({{"name", r->name}, {"targets", targets}, {"args", args}, {"ownView", r->ownView},
                         {"masterOnly", r->masterOnly}, {"maxStringLength", r->maxStringLength},
                         {"maxArrayLength", r->maxArrayLength}, {"minInt", Optional(r->minInt)},
                         {"maxInt", Optional(r->maxInt)}, {"argRules", rules}, {"toViewOwner", r->toViewOwner}});
    }
    json streams = json::array();
    for (const StreamRow* s : schema.StreamRows()) {
        streams.push_back({{"template", s->templateName}, {"floats", s->floats}});
    }
    return json{{"calls", calls}, {"streams", streams}}.dump(1) + "\n";
}

std::optional<CallSchema> CallSchemaFile::Read(std::string_view text) {
    try {
        const json j = json::parse(text);
        CallSchema schema;
        for (const json& c : j.at("calls")) {
            CallRow r;
            r.name = c.at("name").get<std::string>();
            for (const json& t : c.at("targets")) {
                const int v = t.get<int>();
                // The range is tested before the cast so that no value outside the enum gets into
                // a row; Count itself is refused too.
                if (v < 0 || v >= static_cast<int>(RpcTarget::Count)) throw std::out_of_range("call target");
                r.targets.push_back(static_cast<RpcTarget>(v));
            }
            for (const json& a : c.at("args")) {
                const std::string name = a.get<std::string>();
                bool found = false;
                // Runs NetTypeName over the types until one gives the same name; a name that none
                // of them gives refuses the whole text.
                for (int t = 0; t < static_cast<int>(NetType::Count) && !found; ++t) {
                    if (name == NetTypeName(static_cast<NetType>(t))) {
                        r.args.push_back(static_cast<NetType>(t));
                        found = true;
                    }
                }
                if (!found) throw std::out_of_range("argument type " + name);
            }
            r.ownView = c.at("ownView").get<bool>();
            r.masterOnly = c.at("masterOnly").get<bool>();
            r.maxStringLength = c.at("maxStringLength").get<std::size_t>();
            r.maxArrayLength = c.at("maxArrayLength").get<std::size_t>();
            r.minInt = Optional(c.at("minInt"));
            r.maxInt = Optional(c.at("maxInt"));
            for (const json& a : c.at("argRules")) {
                ArgRule rule;
                rule.index = a.at("index").get<std::size_t>();
                rule.min = Optional(a.at("min"));
                rule.max = Optional(a.at("max"));
                const int check = a.at("check").get<int>();
                // SendersNickname is the last enumerator, with value 3, so 3 passes and 4 throws.
                // A check added after it needs this bound moved.
                if (check < 0 || check > static_cast<int>(ArgCheck::SendersNickname)) {
                    throw std::out_of_range("argument check");
                }
                rule.check = static_cast<ArgCheck>(check);
                r.argRules.push_back(rule);
            }
            r.toViewOwner = c.at("toViewOwner").get<bool>();
            schema.Register(std::move(r));
        }
        for (const json& s : j.at("streams")) {
            schema.RegisterStream({s.at("template").get<std::string>(), s.at("floats").get<std::size_t>()});
        }
        return schema;
    } catch (const std::exception& e) {
        // The partly filled schema was local to the try block, so nothing of it reaches the
        // caller.
        Debug::LogErrorF("call schema: not a schema (", e.what(), ")");
        return std::nullopt;
    }
}
