/*
 * Reads a declaration table's type-erased list of remote calls and registers schema rows with the
 * game's schema.
 */
#include "platform/multiplayer/RemoteCalls.h"

#include "engine/core/Component.h"

const RemoteCallList& RemoteCallsOf(const DeclarationTable* table) {
    static const RemoteCallList kNone;
    if (!table) return kNone;
    // The pointer form of any_cast gives null, not an exception, when no list is stored.
    const auto* list = std::any_cast<RemoteCallList>(&table->remoteCalls);
    return list ? *list : kNone;
}

const RemoteCallList& RemoteCallsOf(const Component& c) { return RemoteCallsOf(c.methods()); }

void AddToGameSchema(const std::vector<CallRow>& rows) {
    for (const CallRow& row : rows) CallSchema::RegisterGame(row);
}
