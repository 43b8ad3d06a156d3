#pragma once

// Teams of the current room, kept in each player's own "_pt" property (the team code as a
// byte; no property means no team), so every client reads the same teams and a late
// joiner learns them from the players' properties. One per engine context.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NetPlayer;
class NetworkClient;

struct NetTeam {
    std::string name;
    std::uint8_t code = 0;
};

class NetTeams {
public:
    static constexpr const char* kTeamKey = "_pt";

    NetTeams();
    static NetTeams& Get();  // the current context's

    // Entry code - 1 describes team code: by default "Red" 1 and "Blue" 2.
    const std::vector<NetTeam>& GetAvailableTeams() const { return teams_; }
    void SetAvailableTeams(std::vector<NetTeam> teams) { teams_ = std::move(teams); }
    const NetTeam* FindTeam(std::uint8_t code) const;

    // The local player joins a team; refused (logged) when already in one.
    bool JoinTeam(std::uint8_t code);
    // The local player moves to a team, from another team or from none.
    bool SwitchTeam(std::uint8_t code);
    bool LeaveCurrentTeam();
    const NetTeam* GetTeam(const NetPlayer& player) const;
    const NetTeam* LocalTeam() const;

    // Rebuilds the member lists from the room's players as they are now.
    void RefreshMembers();
    // Members as of the last refresh (players who have left since are skipped).
    std::vector<NetPlayer*> Members(std::uint8_t code) const;
    int MembersCount(std::uint8_t code) const { return static_cast<int>(Members(code).size()); }

private:
    bool SetLocalTeam(std::uint8_t code);
    NetworkClient& client() const;

    std::vector<NetTeam> teams_ = {{"Red", 1}, {"Blue", 2}};
    std::map<std::uint8_t, std::vector<std::int32_t>> members_;  // actor numbers by team code
};
