#pragma once

// Caps on everything a peer can send. The server checks each incoming message against
// these before it keeps or relays anything; the client refuses to send what breaks them.

#include <cstddef>
#include <cstdint>

namespace NetLimits {
constexpr std::uint16_t kProtocolVersion = 1;
constexpr std::uint16_t kDefaultPort = 27015;

constexpr std::size_t kMaxClientMessageBytes = 4096;        // one message from a client
constexpr std::size_t kMaxServerMessageBytes = 512 * 1024;  // a full room's snapshot fits
constexpr std::size_t kMaxRoomName = 64;
constexpr std::size_t kMaxNickname = 32;
constexpr std::size_t kMaxAppField = 64;  // app id, app version, region code
constexpr std::size_t kMaxPropertyKey = 32;
constexpr std::size_t kMaxStringValue = 256;  // property strings and call arguments
constexpr std::size_t kMaxPropsPerUpdate = 16;
constexpr std::size_t kMaxPropsPerTable = 32;  // a room's or a player's whole table
constexpr std::size_t kMaxLobbyKeys = 8;
constexpr std::size_t kMaxArgs = 16;  // call arguments, stream values
constexpr std::size_t kMaxArrayLength = 64;
constexpr std::size_t kMaxTemplateName = 64;
constexpr std::size_t kMaxMethodName = 64;
constexpr std::size_t kMaxPlayersPerRoom = 32;
constexpr std::size_t kMaxCachedEventsPerRoom = 2048;
// The event cache's bytes, so a room's replay can never hold more than this much memory.
// Each member may fill its share (a room's count and bytes over its player cap), no more.
constexpr std::size_t kMaxCachedBytesPerRoom = 256 * 1024;

// View ids are handed out per actor: actor n owns n * kViewsPerActor + 1 ... + 999, so two
// clients never pick the same id and the server can tell whose range an id is in.
constexpr std::int32_t kViewsPerActor = 1000;
}  // namespace NetLimits
