/*
 * Keeps the local player's team in the custom property kTeamKey and resolves team codes against
 * teams_. Team lookups read the property live, but member lists come from members_, which only
 * RefreshMembers rebuilds. Local team changes refresh it themselves; another player's change shows
 * up there after the next refresh.
 */
#include "platform/multiplayer/NetTeams.h"

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"

NetTeams::NetTeams() = default;

NetTeams& NetTeams::Get() {
    return Engine::Get().Service<NetTeams>();
}

NetworkClient& NetTeams::client() const {
    return NetworkClient::Get();
}

const NetTeam* NetTeams::FindTeam(std::uint8_t code) const {
    for (const NetTeam& t : teams_) {
        if (t.code == code) return &t;
    }
    return nullptr;
}

const NetTeam* NetTeams::GetTeam(const NetPlayer& player) const {
    auto it = player.CustomProperties().find(kTeamKey);
    if (it == player.CustomProperties().end()) return nullptr;
    // A value that is not an integer becomes -1, hence no team. The range check must precede the
    // cast, which would turn 257 into team 1.
    const int code = AsInt(it->second, -1);
    return code >= 0 && code <= 255 ? FindTeam(static_cast<std::uint8_t>(code)) : nullptr;
}

const NetTeam* NetTeams::LocalTeam() const {
    return GetTeam(client().LocalPlayer());
}

bool NetTeams::SetLocalTeam(std::uint8_t code) {
    if (!client().LocalPlayer().SetCustomProperties({{kTeamKey, code}})) return false;
    // Must follow the property write, because the rebuild reads every team from the players'
    // properties.
    RefreshMembers();
    return true;
}

bool NetTeams::JoinTeam(std::uint8_t code) {
    if (!FindTeam(code)) {
        Debug::LogErrorF("teams: no team with code ", int(code));
        return false;
    }
    if (const NetTeam* current = LocalTeam()) {
        Debug::LogWarningF("teams: already in team ", current->name, "; switch instead");
        return false;
    }
    return SetLocalTeam(code);
}

bool NetTeams::SwitchTeam(std::uint8_t code) {
    if (!FindTeam(code)) {
        Debug::LogErrorF("teams: no team with code ", int(code));
        return false;
    }
    const NetTeam* current = LocalTeam();
    // Being in that team already returns false without a log line.
    if (current && current->code == code) return false;
    return SetLocalTeam(code);
}

bool NetTeams::LeaveCurrentTeam() {
    if (!LocalTeam()) return false;
    // GetTeam reads a null value as no team, just like a missing key.
    if (!client().LocalPlayer().SetCustomProperties({{kTeamKey, std::monostate{}}})) return false;
    RefreshMembers();
    return true;
}

void NetTeams::RefreshMembers() {
    members_.clear();
    for (NetPlayer* p : client().PlayerList()) {
        // Actor numbers are stored instead of pointers, so Members looks each player up afresh.
        if (const NetTeam* t = GetTeam(*p)) members_[t->code].push_back(p->ActorNumber());
    }
}

std::vector<NetPlayer*> NetTeams::Members(std::uint8_t code) const {
    std::vector<NetPlayer*> out;
    auto it = members_.find(code);
    if (it == members_.end()) return out;
    for (std::int32_t actor : it->second) {
        if (NetPlayer* p = client().FindPlayer(actor)) out.push_back(p);
    }
    return out;
}
