#pragma once

// The remote calls the room server will relay: one row per handler name with the targets
// it may be sent to, its argument types and limits, and whether only the view's own
// player may send it. The game's rows come from its components' remote-call declarations
// (RemoteCalls.h); a call that does not fit its row (or has none) is dropped and logged by
// the server. Rows are looked up by name.
//
// Beyond the types, a row may limit single arguments (ArgRule: a value range, a view id
// the sender must own, a view id that must be a room object, a nickname the server writes
// itself) and may let a call to one player reach only the owner of the view it is sent on.
// The view-dependent rules are the room service's to apply; Check does the rest. Every
// float and vector of every call and stream must be finite. A template may also fix the
// shape of its views' state stream (StreamRow).

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/multiplayer/NetMessages.h"
#include "platform/multiplayer/NetValue.h"

// What the server checks of one argument besides its type.
enum class ArgCheck : std::uint8_t {
    None,
    SendersView,      // an int view id naming a view the sender owns
    RoomObject,       // an int view id naming a room object of the sender's room
    SendersNickname,  // a string the server overwrites with the sender's nickname
};

struct ArgRule {
    std::size_t index = 0;                        // which argument
    std::optional<std::int32_t> min, max;         // range of an int or byte argument, when set
    ArgCheck check = ArgCheck::None;

    bool operator==(const ArgRule&) const = default;
};

struct CallRow {
    CallRow() = default;
    CallRow(std::string name_, std::vector<RpcTarget> targets_, std::vector<NetType> args_,
            bool ownView_ = true)
        : name(std::move(name_)),
          targets(std::move(targets_)),
          args(std::move(args_)),
          ownView(ownView_) {}

    std::string name;
    std::vector<RpcTarget> targets;  // allowed target forms; a buffered form allows buffering
    std::vector<NetType> args;       // exact types, in order
    bool ownView = true;             // only the view's owner (the master for room objects) sends it
    bool masterOnly = false;         // only the room's master client sends it
    std::size_t maxStringLength = 128;
    std::size_t maxArrayLength = 32;
    std::optional<std::int32_t> minInt, maxInt;  // range of every int argument, when set
    std::vector<ArgRule> argRules;               // limits of single arguments
    // A call to one player must name the owner of the view it is sent on (the master for
    // room objects): it can only ever reach that view's own player.
    bool toViewOwner = false;

    bool operator==(const CallRow&) const = default;
};

// The state stream of views made from one template: exactly `floats` finite floats.
struct StreamRow {
    std::string templateName;
    std::size_t floats = 0;

    bool operator==(const StreamRow&) const = default;
};

class CallSchema {
public:
    CallSchema() = default;
    CallSchema(std::initializer_list<CallRow> rows);

    void Register(CallRow row);
    const CallRow* Find(const std::string& name) const;
    std::size_t size() const { return rows_.size(); }
    // Every row, in name order.
    std::vector<const CallRow*> Rows() const;
    std::vector<const StreamRow*> StreamRows() const;

    // Empty when the call fits its row, else the reason it does not.
    std::string Check(const std::string& name, RpcTarget target,
                      const std::vector<NetValue>& args) const;

    void RegisterStream(StreamRow row);
    const StreamRow* FindStream(const std::string& templateName) const;
    // Empty when a stream update fits: every value finite, and for a template with a row,
    // exactly its floats. Otherwise the reason it does not.
    std::string CheckStream(const std::string& templateName,
                            const std::vector<NetValue>& values) const;

    // The schema of the game's declared remote calls, filled before main; the embedded
    // server and korvath-server both run with it. Copied out under a lock, since servers
    // start on other threads. Two declarations of one name with different rows are
    // logged, and the first one stays.
    static CallSchema Game();
    static void RegisterGame(CallRow row);
    static void RegisterGameStream(StreamRow row);

private:
    std::unordered_map<std::string, CallRow> rows_;
    std::unordered_map<std::string, StreamRow> streams_;
};
