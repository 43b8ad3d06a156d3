// The match HUD's kill feed, badges, kill and death banners and team scores. What they show
// comes with the teams and the HUD's rows; until then each says in the log what it would show.

#include "engine/app/Debug.h"
#include "online/interface/MPUIManager.h"

void MPUIManager::ShowKillFeed(const std::string& killer, const std::string& target, int gunId, bool IsKillerTM) {
    // The feed rows wait for the HUD's kill feed.
    Debug::LogF("HUD: kill feed ", killer, " killed ", target, " with gun ", gunId, IsKillerTM ? " (team-mate)" : "");
}

void MPUIManager::ShowKillBadge() {
    // The badge display waits for the HUD's kill badges.
    Debug::LogF("HUD: ", badgesToShow.size(), " kill badges queued, streak ", currentStreak);
}

void MPUIManager::ShowKillUI(const std::string& enemyName) {
    // The eliminated banner waits for the HUD's kill panel.
    Debug::LogF("HUD: eliminated ", enemyName);
}

void MPUIManager::ShowDeadUI(const std::string& killer, int weaponId) {
    // The dead panel waits for the HUD's death panel.
    Debug::LogF("HUD: killed by ", killer, " with gun ", weaponId);
}

void MPUIManager::UpdateTDMScore() {
    // The team score display waits for the HUD's team scores.
    Debug::Log("HUD: team scores changed");
}

void MPUIManager::HideKillFeedBlock() {}
void MPUIManager::ShowNotification(bool) {}
void MPUIManager::ShowOtherMessage(const std::string&) {}
void MPUIManager::ShowActionMessage(bool) {}
void MPUIManager::Flash() {}
void MPUIManager::ShowMissionStatus(bool) {}
