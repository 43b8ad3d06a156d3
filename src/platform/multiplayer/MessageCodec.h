#pragma once

// The guarded table of message kinds, and the encoder and decoders built on it. A packet
// is accepted only when its first byte names a kind of the right direction and its size
// lies within that kind's bounds; only then is the payload parsed, and it must parse
// completely (every length, count, tag and cap checked, no bytes left over).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/multiplayer/NetMessages.h"
#include "platform/multiplayer/WireWriter.h"

enum class NetChannel : std::uint8_t { Reliable = 0, Stream = 1, Count };

struct MessageRow {
    MsgKind kind;
    const char* name;
    bool fromClient;
    std::size_t maxPayload;  // bytes after the kind byte
    NetChannel channel;
};

class MessageCodec {
public:
    static const MessageRow* Find(std::uint8_t kind);
    // The smallest valid payload of a kind (its default-constructed encoding).
    static std::size_t MinPayload(MsgKind kind);

    template <class M>
    static std::vector<std::uint8_t> Encode(const M& m) {
        WireWriter w;
        w.U8(static_cast<std::uint8_t>(M::kKind));
        M::Fields(w, m);
        return std::move(w.bytes());
    }

    // Null and a one-line reason in `why` when the packet does not fit the table.
    static std::optional<ClientMessage> DecodeClient(std::span<const std::uint8_t> packet,
                                                     std::string* why = nullptr);
    static std::optional<ServerMessage> DecodeServer(std::span<const std::uint8_t> packet,
                                                     std::string* why = nullptr);
};
