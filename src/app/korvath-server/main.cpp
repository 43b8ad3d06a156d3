// korvath-server: the room server on its own, for play across machines.
//
//   korvath-server [--port P] [--bind ADDR] [--region NAME]... [--max-rooms N] [--max-clients N]
//   korvath-server --calls     prints the table of calls and streams it relays, and exits
//
// Several --region flags host several regions in one process; or run one process per
// region on different ports. Stops cleanly on SIGTERM or SIGINT.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/app/Debug.h"
#include "platform/multiplayer/CallSchema.h"
#include "platform/multiplayer/CallSchemaFile.h"
#include "platform/multiplayer/RoomServer.h"

namespace {
volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
    gStop = 1;
}

void Usage(FILE* to) {
    std::fprintf(
        to,
        "usage: korvath-server [--port P] [--bind ADDR] [--region NAME]... [--max-rooms N] [--max-clients N]\n"
        "  --port P        UDP port to listen on, 0 for any free one (default %u)\n"
        "  --bind ADDR     address to listen on (default 0.0.0.0)\n"
        "  --region NAME   region to host; repeat for several (default eu and us)\n"
        "  --max-rooms N   most rooms open at once (default 1000)\n"
        "  --max-clients N most connections at once; the next is refused as full (default %d)\n"
        "  --calls         print the table of remote calls and streams relayed, and exit\n",
        static_cast<unsigned>(NetLimits::kDefaultPort), ServerConfig{}.maxClients);
}

bool ParseNumber(std::string_view text, long min, long max, long& out) {
    if (text.empty() || text.size() > 9) return false;
    long v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    if (v < min || v > max) return false;
    out = v;
    return true;
}

// Refuses one argument, saying what it needed.
int Refuse(const std::string& why) {
    std::fprintf(stderr, "korvath-server: %s\n", why.c_str());
    Usage(stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    ServerConfig config;
    config.rooms.regions.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        const std::string shown = value ? std::string(" (not \"") + value + "\")" : "";
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--calls") {
            std::fputs(CallSchemaFile::Write(CallSchema::Game()).c_str(), stdout);
            return 0;
        } else if (arg == "--port") {
            if (!value || !ParseNumber(value, 0, 65535, n)) {
                return Refuse("--port needs a UDP port from 0 to 65535, 0 for any free one" + shown);
            }
            config.port = static_cast<std::uint16_t>(n);
            ++i;
        } else if (arg == "--bind") {
            if (!value) return Refuse("--bind needs an address to listen on, such as 0.0.0.0");
            config.bindAddress = argv[++i];
        } else if (arg == "--region") {
            if (!value || !*value || std::string_view(value).size() > NetLimits::kMaxAppField) {
                return Refuse("--region needs a name of 1 to " + std::to_string(NetLimits::kMaxAppField) +
                              " characters" + shown);
            }
            config.rooms.regions.emplace_back(argv[++i]);
        } else if (arg == "--max-rooms") {
            if (!value || !ParseNumber(value, 1, 1000000, n)) {
                return Refuse("--max-rooms needs a number from 1 to 1000000" + shown);
            }
            config.rooms.maxRooms = static_cast<int>(n);
            ++i;
        } else if (arg == "--max-clients") {
            // The transport numbers at most 4,095 peers, and the spare slots come on top.
            if (!value || !ParseNumber(value, 1, 4000, n)) {
                return Refuse("--max-clients needs a number from 1 to 4000" + shown);
            }
            config.maxClients = static_cast<int>(n);
            ++i;
        } else {
            return Refuse("unknown argument " + arg);
        }
    }
    if (config.rooms.regions.empty()) config.rooms.regions = {"eu", "us"};
    // The remote calls the game's components declare; the server relays nothing else.
    config.rooms.schema = CallSchema::Game();

    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);

    RoomServer server(config);
    if (!server.Start()) return 1;
    std::string regions;
    for (const auto& r : config.rooms.regions) regions += (regions.empty() ? "" : ", ") + r;
    Debug::Log("korvath-server: hosting regions " + regions + " on port " +
               std::to_string(server.port()));
    while (!gStop) server.Service(50);
    Debug::Log("korvath-server: shutting down");
    server.Stop();
    return 0;
}
