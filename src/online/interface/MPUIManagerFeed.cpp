// The match HUD's short-lived reports: the kill feed (six rows made at creation and
// recycled, newest at the bottom), the kill badges shown one after another, the eliminated
// banner and the dead panel, the message banner with its flourishes, the notices, the
// coloured action text and the team scores.

#include <cstddef>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"

namespace {

// Feed row children.
constexpr int kKiller = 0, kWeapon = 1, kVictim = 2;
// Badge 7 shows the streak in its child 1.
constexpr int kStreakBadge = 7, kStreakNumber = 1;
constexpr float kBadgeSeconds = 1.5f;  // one badge after another
// The notification ends when its wait state is played near its end.
constexpr int kNotificationLayer = 11;
constexpr float kNotificationEnd = 0.99f;

Transform* Child(Transform* t, int i) { return t && i >= 0 && i < t->childCount() ? t->GetChild(i) : nullptr; }
template <class T>
T* ChildComponent(Transform* t, int i) {
    Transform* c = Child(t, i);
    return c ? c->gameObject()->GetComponent<T>() : nullptr;
}
void Trigger(const Ref<Animator>& anim, const char* name) {
    if (Animator* a = anim.get()) a->SetTrigger(name);
}
void PlayClip(MPAudioManager::Clip MPAudioManager::*clip) {
    if (MPAudioManager* audio = MPAudioManager::Instance()) audio->PlayGlobalAudio(audio->*clip);
}
// The weapon icon of gun `gunId`, or null for an id off the list.
std::shared_ptr<Sprite> GunIcon(const std::vector<std::shared_ptr<Sprite>>& logos, int gunId) {
    if (gunId < 0 || gunId >= static_cast<int>(logos.size())) {
        Debug::LogErrorF("MPUIManager: no weapon icon for gun ", gunId);
        return nullptr;
    }
    return logos[static_cast<std::size_t>(gunId)];
}

}  // namespace

// ---- kill feed ---------------------------------------------------------------------------

void MPUIManager::ShowKillFeed(const std::string& killer, const std::string& target, int gunId, bool IsKillerTM) {
    Transform* row = nullptr;
    for (const Ref<Transform>& r : killFeedBlocks) {
        if (r && !r->gameObject()->activeSelf()) {
            row = r.get();
            break;
        }
    }
    if (!row) {
        if (killFeedBlocks.empty()) return;
        // Every row is in use: the oldest makes way and, now last in the list, takes this kill.
        HideKillFeedBlock();
        row = killFeedBlocks.back().get();
        if (!row) return;
    }
    row->SetAsLastSibling();  // newest at the bottom
    Text* killerText = ChildComponent<Text>(row, kKiller);
    Text* victimText = ChildComponent<Text>(row, kVictim);
    if (killerText) killerText->SetText(killer);
    if (victimText) victimText->SetText(target);
    if (Image* icon = ChildComponent<Image>(row, kWeapon)) {
        if (auto sprite = GunIcon(gunLogos, gunId)) icon->SetSprite(sprite);
    }

    Color killerColour = Color::white, victimColour = red;
    const LumoManager* lumo = LumoManager::Instance();
    if (lumo && lumo->selected_game_mode == LumoManager::kTeamDeathMatch) {
        // Green is the local player; otherwise blue is his side and red the other.
        killerColour = killer == myname ? Color::green : IsKillerTM ? blue : red;
        if (target == myname) {
            victimColour = Color::green;
        } else if (killer == target) {
            victimColour = IsKillerTM ? blue : red;
        } else {
            victimColour = IsKillerTM ? red : blue;
        }
    }
    if (killerText) killerText->SetColor(killerColour);
    if (victimText) victimText->SetColor(victimColour);
    Debug::LogF(killer, " is TM ", IsKillerTM ? "True" : "False");

    row->gameObject()->SetActive(true);
    // The row plays its display animation from the start each time it is used; the
    // animation hides it again at its end.
    if (Animation* a = row->gameObject()->GetComponent<Animation>()) {
        a->Stop();
        a->Play();
    }
    ++kfActiveBlocks;
}

void MPUIManager::HideKillFeedBlock() {
    if (killFeedBlocks.empty()) return;
    Ref<Transform> oldest = killFeedBlocks.front();
    if (Transform* row = oldest.get()) {
        row->gameObject()->SetActive(false);
        row->SetAsLastSibling();
    }
    killFeedBlocks.erase(killFeedBlocks.begin());
    killFeedBlocks.push_back(oldest);
    if (--kfActiveBlocks < 0) {
        kfActiveBlocks = 0;
        CancelInvoke(&MPUIManager::HideKillFeedBlock);
    }
}

// ---- badges ------------------------------------------------------------------------------

void MPUIManager::ShowKillBadge() {
    if (IsInvoking(&MPUIManager::ShowKillBadge)) {
        // The pending call shows whatever has been queued meanwhile.
        Debug::Log("Badge invoking");
        return;
    }
    if (badgesToShow.empty()) return;
    Transform* set = KillBadges.get();
    if (Transform* shown = Child(set, currbadgeId)) shown->gameObject()->SetActive(false);
    currbadgeId = badgesToShow.front();
    badgesToShow.erase(badgesToShow.begin());
    Transform* badge = Child(set, currbadgeId);
    if (badge) {
        badge->gameObject()->SetActive(true);
    } else {
        Debug::LogErrorF("MPUIManager: no kill badge ", currbadgeId);
    }
    if (currbadgeId == kStreakBadge) {
        if (Text* t = ChildComponent<Text>(badge, kStreakNumber)) t->SetText(std::to_string(currentStreak));
    }
    Trigger(anim, "ShowBadge");
    PlayClip(&MPAudioManager::badgeSound);
    if (!badgesToShow.empty()) Invoke(&MPUIManager::ShowKillBadge, kBadgeSeconds);
}

// ---- kill and death panels ---------------------------------------------------------------

void MPUIManager::ShowKillUI(const std::string& enemyName) {
    if (Text* t = eliminatedTxt.get()) t->SetText(enemyName);
    Trigger(anim, "Kill");
}

void MPUIManager::ShowDeadUI(const std::string& killer, int weaponId) {
    if (Text* t = killerText.get()) t->SetText(killer);
    if (Image* g = killerGun.get()) {
        if (auto sprite = GunIcon(gunLogos, weaponId)) g->SetSprite(sprite);
    }
    Trigger(anim, "Dead");
}

// ---- messages, notices, action text ------------------------------------------------------

void MPUIManager::ShowMessage(const std::string& msg) {
    if (Text* t = taskCompleteTxt.get()) t->SetText(msg);
    Trigger(anim, "ShowMsg");
    // A finished task cheers with thumbs up; a failed one flashes with thumbs down. The
    // match's own messages hold neither word.
    auto thumbsTo = [this](float s) {
        for (const Ref<RectTransform>& t : thumbs) {
            if (RectTransform* r = t.get()) r->transform()->SetLocalScale({s, s, s});
        }
    };
    if (msg.find("Comp") != std::string::npos) {
        PlayClip(&MPAudioManager::missionComplete);
        ShowMissionStatus(false);
        Flash();
        thumbsTo(1.f);
        ShowNotification(true);
    } else if (msg.find("Fail") != std::string::npos) {
        ShowMissionStatus(false);
        Flash();
        thumbsTo(-1.f);
    }
}

void MPUIManager::ShowNotification(const std::string& msg) {
    if (Text* t = notifText.get()) t->SetText(msg);
    Trigger(anim, "ShowNtf");
}

void MPUIManager::ShowNotification(bool show) {
    if (show) {
        Trigger(anim, "Notif");
    } else if (Animator* a = anim.get()) {
        a->Play("NTimer", kNotificationLayer, kNotificationEnd);
    }
}

void MPUIManager::ShowOtherMessage(const std::string& s) {
    if (Text* t = actionText.get()) {
        t->SetColor(Random::ColorHSV(0.5f, 1.f, 0.5f, 1.f, 0.5f, 1.f, 1.f, 1.f));
        t->SetText(s);
    }
    Trigger(anim, "AT");
}

void MPUIManager::ShowActionMessage(bool headShot) {
    if (headShot) {
        ShowOtherMessage("HeadShot");
    } else if (!actionMsgs.empty()) {
        ShowOtherMessage(actionMsgs[static_cast<std::size_t>(Random::Range(0, static_cast<int>(actionMsgs.size())))]);
    }
}

void MPUIManager::Flash() { Trigger(anim, "Flash"); }

void MPUIManager::ShowMissionStatus(bool show) {
    if (Animator* a = anim.get()) a->SetBool("MS", show);
}

// ---- team scores -------------------------------------------------------------------------

void MPUIManager::UpdateTDMScore() {
    const MPGameManager* gm = MPGameManager::Instance();
    const int team = gm ? gm->localTeam_Id : 0;
    int ours = 0, theirs = 0;
    if (team == 1) {
        ours = gm->score_team_1;
        theirs = gm->score_team_2;
    } else if (team == 2) {
        ours = gm->score_team_2;
        theirs = gm->score_team_1;
    }
    if (Text* t = localTeamScoreTxt.get()) t->SetText(std::to_string(ours));
    if (Text* t = enemyTeamScoreTxt.get()) t->SetText(std::to_string(theirs));
}
