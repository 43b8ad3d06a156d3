#pragma once

// The remote calls the room server will relay: one row per handler name with the targets
// it may be sent to, its argument types and limits, and whether only the view's own
// player may send it. The game's rows come from its components' remote-call declarations
// (RemoteCalls.h); a call that does not fit its row (or has none) is dropped and logged by
// the server. Rows are looked up by name.

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/multiplayer/NetMessages.h"
#include "platform/multiplayer/NetValue.h"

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

    bool operator==(const CallRow&) const = default;
};

class CallSchema {
public:
    CallSchema() = default;
    CallSchema(std::initializer_list<CallRow> rows);

    void Register(CallRow row);
    const CallRow* Find(const std::string& name) const;
    std::size_t size() const { return rows_.size(); }

    // Empty when the call fits its row, else the reason it does not.
    std::string Check(const std::string& name, RpcTarget target,
                      const std::vector<NetValue>& args) const;

    // The schema of the game's declared remote calls, filled before main; the embedded
    // server and korvath-server both run with it. Copied out under a lock, since servers
    // start on other threads. Two declarations of one name with different rows are
    // logged, and the first one stays.
    static CallSchema Game();
    static void RegisterGame(CallRow row);

private:
    std::unordered_map<std::string, CallRow> rows_;
};
