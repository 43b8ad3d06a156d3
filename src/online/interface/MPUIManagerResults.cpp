// The match HUD's full scoreboard (a tap on the hint shows every row for 3 s) and the
// result table at the match's end, followed 6 s later by the final scoreboard.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkClient.h"

namespace {

constexpr float kFullScoresSeconds = 3.f;
constexpr float kFinalBoardSeconds = 6.f;
// Result row children; the header (child 1 of the table's panel) holds the title and the
// two team scores.
constexpr int kPosition = 0, kName = 1, kKills = 2, kDeaths = 3, kRatio = 4;
constexpr int kHeader = 1, kTitle = 0, kOwnScore = 1, kOpponentScore = 2;
// The panel grows by one row's height per row, and by two for the team headers.
constexpr float kResultRowHeight = 32.f;
// The fixed children before the rows: the headers go after the first of them.
constexpr int kFirstSection = 1;

void SetText(Transform* t, int child, const std::string& s) {
    if (!t || child >= t->childCount()) return;
    if (Text* text = t->GetChild(child)->gameObject()->GetComponent<Text>()) text->SetText(s);
}

int RoomPlayers() {
    const NetRoom* room = NetworkClient::Get().CurrentRoom();
    return room ? room->PlayerCount() : 0;
}

// Kills per death with two decimals; no deaths count as one.
std::string Ratio(int kills, int deaths) {
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", static_cast<double>(kills) / static_cast<double>(deaths == 0 ? 1 : deaths));
    return s;
}

void Grow(Transform* panel, float by) {
    if (RectTransform* r = panel ? panel->gameObject()->GetComponent<RectTransform>() : nullptr) {
        r->SetSizeDelta(r->sizeDelta() + Vector2(0.f, by));
    }
}

}  // namespace

// ---- the full scoreboard -----------------------------------------------------------------

void MPUIManager::ShowAllScoreBoard() {
    if (RoomPlayers() <= scoresToShow) return;
    showFullScores = true;
    CancelInvoke(&MPUIManager::ResetSB);
    Invoke(&MPUIManager::ResetSB, kFullScoresSeconds);
    if (GameObject* hint = tapToShow.get()) hint->SetActive(false);
}

void MPUIManager::ResetSB() {
    showFullScores = false;
    if (GameObject* hint = tapToShow.get()) hint->SetActive(true);
}

// ---- the results -------------------------------------------------------------------------

void MPUIManager::ShowMatchResult(const std::vector<PlayerScore>& playerScores) {
    ShowFpsUI(false);
    if (GameObject* panel = respawnMenu.get()) panel->SetActive(false);

    const LumoManager* lumo = LumoManager::Instance();
    const MPGameManager* gm = MPGameManager::Instance();
    const bool teams = lumo && lumo->selected_game_mode == LumoManager::kTeamDeathMatch;
    const int localTeam = gm ? gm->localTeam_Id : 0;
    Transform* container = matchResultContainer.get();
    Transform* panel = container ? container->parent() : nullptr;
    Transform* header = panel && kHeader < panel->childCount() ? panel->GetChild(kHeader) : nullptr;
    const std::string map = lumo ? lumo->GetMapName() : std::string();
    SetText(header, kTitle, (lumo && lumo->selected_game_mode != LumoManager::kFreeForAll ? "Team DeathMatch - "
                                                                                          : "Free for All - ") +
                                map);
    const int team1 = gm ? gm->score_team_1 : 0, team2 = gm ? gm->score_team_2 : 0;
    SetText(header, kOwnScore, std::to_string(localTeam == 1 ? team1 : team2));
    SetText(header, kOpponentScore, std::to_string(localTeam == 1 ? team2 : team1));
    // A free-for-all has no teams to score: its header is the title alone.
    for (int child : {kOwnScore, kOpponentScore}) {
        if (header && child < header->childCount()) header->GetChild(child)->gameObject()->SetActive(teams);
    }
    Invoke(&MPUIManager::ShowFinalScoreBoard, kFinalBoardSeconds);

    GameObject* tmpl = resultScoreBlock.get();
    std::vector<Transform*> ours, theirs;
    if (container && tmpl) {
        for (const PlayerScore& s : playerScores) {
            GameObject* row = Object::Instantiate(tmpl, container);
            row->SetActive(true);
            Transform* t = row->transform();
            SetText(t, kPosition, std::to_string(s.position));
            SetText(t, kName, s.playerName);
            SetText(t, kKills, std::to_string(s.kills));
            SetText(t, kDeaths, std::to_string(s.deaths));
            SetText(t, kRatio, Ratio(s.kills, s.deaths));
            Grow(panel, kResultRowHeight);
            if (!teams) continue;
            const bool mine = s.team_id == localTeam;
            if (Graphic* g = row->GetComponent<Graphic>()) g->SetColor(mine ? blue : red);
            (mine ? ours : theirs).push_back(t);
        }
    }

    // Team deathmatch: each side under its own header, numbered from 1. The free-for-all
    // table keeps the ranking as it came, with no team headers.
    if (teams && container && tmpl) {
        Grow(panel, 2.f * kResultRowHeight);
        auto section = [&](const char* title, int at, const std::vector<Transform*>& rows) {
            GameObject* head = Object::Instantiate(tmpl, container);
            head->SetActive(true);
            SetText(head->transform(), kName, title);
            head->SetName(title);
            head->transform()->SetSiblingIndex(at);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                rows[i]->SetSiblingIndex(at + 1 + static_cast<int>(i));
                SetText(rows[i], kPosition, std::to_string(i + 1));
            }
        };
        section("Our Team", kFirstSection, ours);
        section("Opponent Team", static_cast<int>(ours.size()) + kFirstSection + 2, theirs);
    }

    // The status line goes with the match; nothing writes it after this.
    if (Text* status = matchStatusTxt.get()) Object::Destroy(status->gameObject());
    matchStatusTxt = nullptr;
}

void MPUIManager::ShowFinalScoreBoard() {
    if (Animator* a = anim.get()) a->SetBool("MatchOver", true);
}
