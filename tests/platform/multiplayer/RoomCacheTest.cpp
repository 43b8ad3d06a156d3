// The room's event cache (buffered instantiations and calls, replayed to each joiner): every
// member has a share of it, and what a member leaves behind goes with him. Scripted raw
// clients on loopback; every wait is bounded.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "RawActor.h"
#include "platform/multiplayer/EnetLibrary.h"

namespace {
constexpr int kPlaces = 4;  // share: 2048 / 4 = 512 events, 256 KB / 4 = 64 KB each

struct Room {
    TestServer server{[] {
        TestServerOptions o;
        o.floodRate = 1e6;  // the share is under test here, not the flood budget
        o.floodBurst = 1e6;
        return o;
    }()};
    std::vector<std::unique_ptr<RawActor>> members;

    RawActor& Add() {
        members.push_back(std::make_unique<RawActor>());
        RawActor& a = *members.back();
        const bool in = members.size() == 1 ? a.Create(server, "R", kPlaces) : a.Join(server, "R");
        EXPECT_TRUE(in);
        return a;
    }
    template <class Pred>
    bool PumpUntil(Pred pred, int ms = 8000) {
        const std::int64_t until = EnetLibrary::NowMs() + ms;
        while (EnetLibrary::NowMs() < until) {
            for (auto& m : members) m->Pump(0);
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return pred();
    }
};

Msg::Rpc Buffered(std::int32_t view, std::int32_t value) {
    return Msg::Rpc{view, "Note", static_cast<std::uint8_t>(RpcTarget::OthersBuffered), 0, {value}};
}

Msg::Instantiate Object(std::int32_t view, bool roomObject = false) {
    return Msg::Instantiate{view, "Crate", {}, {}, 0, roomObject, {}};
}

int Count(const RawActor& a, auto pred) {
    return static_cast<int>(std::count_if(a.received().begin(), a.received().end(), pred));
}

bool SawObject(const RawActor& a, std::int32_t view) {
    return Count(a, [view](const ServerMessage& m) {
               const auto* i = std::get_if<Msg::Instantiated>(&m);
               return i && i->object.viewId == view;
           }) > 0;
}

int CallsWith(const RawActor& a, std::int32_t value) {
    return Count(a, [value](const ServerMessage& m) {
        const auto* r = std::get_if<Msg::RpcEvent>(&m);
        return r && !r->args.empty() && AsInt(r->args[0]) == value;
    });
}

TEST(RoomCache, membersFillingTheirSharesNeverBlockAnotherMembersNewObjects) {
    Room room;
    for (int i = 0; i < kPlaces; ++i) room.Add();
    // Three members each try to buffer far more than a share: 700 events each, 2,100 in all,
    // more than the whole cache.
    for (int m = 0; m < 3; ++m) {
        RawActor& a = *room.members[std::size_t(m)];
        const std::int32_t view = a.actor() * NetLimits::kViewsPerActor + 1;
        a.Send(Object(view));
        for (int k = 1; k < 700; ++k) a.Send(Buffered(view, m));
    }
    // Each is refused only past its own 512: 188 of its calls, none of anyone else's.
    ASSERT_TRUE(room.PumpUntil([&] { return room.server.stats().refused == 3u * 188u; }));
    RawActor& fourth = *room.members[3];
    const std::int32_t late = fourth.actor() * NetLimits::kViewsPerActor + 1;
    fourth.Send(Object(late));
    ASSERT_TRUE(room.PumpUntil([&] { return SawObject(*room.members[0], late); }));
    EXPECT_EQ(room.server.stats().refused, 3u * 188u);

    // One of the three leaves; a joiner in his place replays exactly what was kept: two full
    // shares and the fourth's object, nothing of the leaver's.
    room.members[2]->Send(Msg::LeaveRoom{});
    ASSERT_TRUE(room.PumpUntil([&] {
        return Count(*room.members[0], [](const ServerMessage& m) {
                   return std::holds_alternative<Msg::PlayerLeft>(m);
               }) == 1;
    }));
    RawActor fifth;
    ASSERT_TRUE(fifth.Join(room.server, "R"));
    ASSERT_TRUE(fifth.PumpUntil([&] { return SawObject(fifth, late) && CallsWith(fifth, 1) == 511; }));
    EXPECT_EQ(CallsWith(fifth, 0), 511);
    EXPECT_EQ(CallsWith(fifth, 2), 0);
}

TEST(RoomCache, aLeaversBufferedCallsOnOthersObjectsAreNotReplayedButRoomObjectsKeepTheirs) {
    Room room;
    RawActor& master = room.Add();
    RawActor& guest = room.Add();
    RawActor& stayer = room.Add();
    const std::int32_t stayers = stayer.actor() * NetLimits::kViewsPerActor + 1;
    const std::int32_t crate = master.actor() * NetLimits::kViewsPerActor + 2;
    stayer.Send(Object(stayers));
    ASSERT_TRUE(room.PumpUntil([&] { return SawObject(guest, stayers) && SawObject(master, stayers); }));
    master.Send(Object(crate, true));  // a room object: it stays with the room
    ASSERT_TRUE(room.PumpUntil([&] { return SawObject(guest, crate); }));
    // "Hit" may land on anyone's view; the guest buffers one on the stayer's object.
    guest.Send(Msg::Rpc{stayers, "Hit", static_cast<std::uint8_t>(RpcTarget::OthersBuffered), 0, {std::int32_t{77}}});
    master.Send(Buffered(crate, 88));
    ASSERT_TRUE(room.PumpUntil([&] { return CallsWith(stayer, 77) == 1 && CallsWith(stayer, 88) == 1; }));

    guest.Send(Msg::LeaveRoom{});
    master.Send(Msg::LeaveRoom{});
    ASSERT_TRUE(room.PumpUntil([&] {
        return Count(stayer, [](const ServerMessage& m) { return std::holds_alternative<Msg::PlayerLeft>(m); }) == 2;
    }));
    RawActor joiner;
    ASSERT_TRUE(joiner.Join(room.server, "R"));
    ASSERT_TRUE(joiner.PumpUntil([&] { return SawObject(joiner, stayers) && SawObject(joiner, crate); }));
    joiner.PumpUntil([] { return false; }, 200);
    EXPECT_EQ(CallsWith(joiner, 88), 1);  // kept with the room object
    EXPECT_EQ(CallsWith(joiner, 77), 0);  // its sender is gone, though the object stays
}

}  // namespace
