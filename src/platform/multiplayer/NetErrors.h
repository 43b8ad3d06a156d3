#pragma once

// Why a connection ended, and why a room operation failed. Both travel on the wire, so
// the numbers are part of the protocol.

#include <cstdint>

enum class DisconnectCause : std::uint8_t {
    None,
    DisconnectByClientLogic,  // this client asked to disconnect
    ServerUnreachable,        // the connection could not be made
    ConnectionLost,           // the server stopped answering, or went away
    DisconnectByServer,       // the server closed the connection (shutdown, kicked)
    InvalidRegion,            // the server does not host the region asked for
    ProtocolMismatch,         // client and server speak different protocol versions
    ServerFull,
    Count
};

const char* DisconnectCauseName(DisconnectCause cause);

namespace NetErrorCode {
constexpr int InvalidOperation = 1;  // e.g. joining while already in a room
constexpr int RoomMissing = 2;
constexpr int RoomClosed = 3;
constexpr int RoomFull = 4;
constexpr int NoMatchFound = 5;
constexpr int NameTaken = 6;
constexpr int TooManyRooms = 7;
constexpr int InvalidArguments = 8;
constexpr int NotConnected = 9;
constexpr int TooManyAttempts = 10;  // joins by name faster than the server allows
}  // namespace NetErrorCode
