/*
 * Maps a disconnect cause to a printable name by using its numeric value as an array index.
 */
#include "platform/multiplayer/NetErrors.h"

#include <array>

const char* DisconnectCauseName(DisconnectCause cause) {
    // Names follow enumerator order; a cause added without one would leave a null pointer in its
    // slot.
    static constexpr std::array<const char*, static_cast<std::size_t>(DisconnectCause::Count)>
        kNames = {"None",
                  "DisconnectByClientLogic",
                  "ServerUnreachable",
                  "ConnectionLost",
                  "DisconnectByServer",
                  "InvalidRegion",
                  "ProtocolMismatch",
                  "ServerFull"};
    const auto i = static_cast<std::size_t>(cause);
    return i < kNames.size() ? kNames[i] : "Unknown";
}
