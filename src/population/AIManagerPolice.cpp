/*
 * Runs a police chase from dispatch to clean-up. Officers and cars are created at police points
 * and stored in shared lists; the culling pass hides, moves and shows them, while the per-frame
 * check measures the same lists against the player to decide between escape and arrest. That check
 * also switches GameManager's policeTarget between the player and a search point, and the culling
 * pass moves hidden units toward whichever is set. AlivePolice is a count kept beside the officer
 * list, and when it reaches zero the cars are sent home. UpdateEscapeTimer has to run before
 * CanCheckEscape is raised, or the countdown has no time to spend.
 */
#include "population/AIManager.h"

// The police side of the manager: officers for each star from the nearest police area, the
// losses, the 0.3 s culling and dispatch, the police target with its wandering search point,
// the per-frame escape, arrest and arrow check and the end of a chase.
//
// Sections: spawning; losses; culling and dispatch; the police target; the per-frame check;
// the end of the chase.
//
// Chasing helicopters are kept in `activeHelis` from their creation to their removal, chase
// over or not, so they count for the escape and for where the next ones come in.

#include <limits>

#include "activities/MissionControl.h"
#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/FollowAI.h"
#include "population/ManAI.h"
#include "population/PoliceHelicopter.h"

namespace {

constexpr float kSmallOfficerPitch = 0.7f;
// Compared with the current wanted level, not with the popoLevel argument of SpawnPoPos.
constexpr int kHeavyFromLevel = 4;
// The jump toward the target when a hidden officer gets a slot: u, v in 5..19 tens of metres
// along the direction, then a scatter of -8..7 m on each axis.
constexpr int kJumpMin = 5, kJumpMax = 20, kOfficerJumpScale = 10, kCarJumpScale = 7;
constexpr float kPoliceCarDrop = 10.f;      // metres above the spawn point a police car starts
constexpr float kCheckCarsAfterChase = 20.f;  // seconds after a chase before cars may go
constexpr int kScatterMin = -8, kScatterMax = 8;
constexpr int kSearchWanderMin = -1000, kSearchWanderMax = 1000;  // metres, upper bound excluded

// Falls back to the world origin without a player, so the culling pass still has a goal to steer
// by.
Vector3 PlayerPosition(const GameManager& gm) {
    const PlayerController* p = gm.player.get();
    return p ? p->transform()->position() : Vector3::zero;
}

}  // namespace

// ---- spawning ---------------------------------------------------------------------------------

Transform* AIManager::GetPolicePoint() const {
    const GameManager* gm = GameManager::Instance();
    // A missing area counts as infinitely far and so loses to any area with a real distance. With
    // no areas at all the three are equal and the third list is used.
    float d[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const Transform* area = i < policeAreas.size() ? policeAreas[i].get() : nullptr;
        d[i] = area && gm ? gm->DistanceFromPlayer(area->position()) : std::numeric_limits<float>::infinity();
    }
    // Ties go to the later area.
    const std::vector<Ref<Transform>>* points = &areaThreeTargets;
    // Both tests are strict, which is what hands ties to the later area: distances 100, 100, 300
    // fail the first test and pick area two, and 200, 50, 50 fail both and pick area three.
    if (d[0] < d[1] && d[0] < d[2]) points = &areaOneTargets;
    else if (d[1] < d[2]) points = &areaTwoTargets;
    if (points->empty()) return nullptr;
    return (*points)[static_cast<std::size_t>(Random::Range(0, static_cast<int>(points->size())))].get();
}

// Template and weapon are chosen separately: the wanted level picks the heavy template, popoLevel
// decides IsShooter. A failure part way returns early but keeps the officers already made, so
// callers can't assume that count of them exist afterwards.
void AIManager::SpawnPoPos(int count, int popoLevel) {
    const GameManager* gm = GameManager::Instance();
    const Prefab* tpl = gm && gm->wantedLevel >= kHeavyFromLevel ? popoHeavy : popo;
    if (!tpl) {
        Debug::LogError("AIManager: no officer template");
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Drawn anew for each officer, so one call spreads its officers over the points of the
        // chosen area.
        const Transform* point = GetPolicePoint();
        if (!point) {
            Debug::LogError("AIManager: no police spawn point");
            return;
        }
        GameObject* cop = Instantiate(*tpl, point->position(), Quaternion::identity);
        if (!cop) return;
        alivePolice.push_back(cop->transform());
        // The officer's own start gives it a random size; a small crowd leaves it the low voice.
        if (const Transform* first = alivePeople.empty() ? nullptr : alivePeople.front().get()) {
            cop->transform()->SetLocalScale(first->localScale());
            if (first->localScale().x < 1.f) {
                if (AudioSource* aud = cop->GetComponent<AudioSource>()) aud->pitch = kSmallOfficerPitch;
            }
        }
        if (popoLevel > 1) {
            if (ManAI* m = cop->GetComponent<ManAI>()) m->IsShooter = true;
        }
        // Kept in step with the push into alivePolice above; SubtractPolice relies on this count,
        // not on the list's size, to notice the last loss.
        ++AlivePolice;
        cop->SetActive(false);  // the culling job brings it out
    }
}

void AIManager::SpawnPoliceCars(int count) { SpawnPoliceCarsOf(popoCar, count, false); }

void AIManager::SpawnPoliceCars_Big(int count) { SpawnPoliceCarsOf(policeCarBig, count, true); }

// Shared by both kinds of car. Neither respects maxPopoCars here: that limit is applied by the
// culling pass, where big cars already driving count as active and can keep the hidden ones
// waiting.
void AIManager::SpawnPoliceCarsOf(const Prefab* tpl, int count, bool shown) {
    if (!tpl) {
        Debug::LogError("AIManager: no police car template");
        return;
    }
    const GameManager* gm = GameManager::Instance();
    for (int i = 0; i < count; ++i) {
        const Transform* point = GetPolicePoint();
        if (!point) {
            Debug::LogError("AIManager: no police spawn point");
            return;
        }
        GameObject* car = Instantiate(*tpl, point->position() + Vector3::up * kPoliceCarDrop, Quaternion::identity);
        if (!car) return;
        FollowAI* ai = car->GetComponent<FollowAI>();
        if (!ai) {
            Debug::LogError("AIManager: the police car template has no driver");
            // Destroyed because it never got into popoCars, so nothing here could cull it or send
            // it home.
            Destroy(car);
            return;
        }
        popoCars.push_back(ai);
        // This is the target at creation; IsEscaping rewrites it on every car in popoCars whenever
        // the chase switches between player and search point.
        ai->target = gm ? gm->policeTarget : Ref<Transform>{};
        // The big cars drive out at once; the others wait for a slot in the culling job.
        if (!shown) car->SetActive(false);
    }
}

void AIManager::SpawnPoPoHeli(int count) {
    for (int n = 0; n < count; ++n) {
        PoliceHelicopter* heli = MakeHeli(static_cast<int>(activeHelis.size()));
        if (!heli) return;
        activeHelis.push_back(heli->transform());
        // Read after the append, so the new helicopter counts itself: the first gets c = 1, height
        // 20 and offset +20, the second c = 2, height 30 and offset -20.
        const int c = static_cast<int>(activeHelis.size());
        heli->heliHeight = 10.f * static_cast<float>(c) + 10.f;
        heli->xOffset = c == 1 ? kHeliOffset : -kHeliOffset;
    }
}

void AIManager::SpawnOneHeli() {
    const GameManager* gm = GameManager::Instance();
    // The level is tested when the call runs, so a replacement scheduled during a chase is dropped
    // if the stars have gone by then.
    if (!gm || gm->wantedLevel < 2) return;
    SpawnPoPoHeli(1);
}

// The idle helicopter is not added to activeHelis. It therefore doesn't hold up an escape, gets no
// target updates and doesn't push later helicopters further back.
void AIManager::SpawnIdleHeli() {
    PoliceHelicopter* heli = MakeHeli(static_cast<int>(activeHelis.size()));
    if (!heli) return;
    heli->heliHeight = kIdleHeliHeight;
    heli->IsIdle = true;
    heli->xOffset = activeHelis.size() == 1 ? kHeliOffset : -kHeliOffset;
}

PoliceHelicopter* AIManager::MakeHeli(int n) {
    if (!policeHeli) {
        Debug::LogError("AIManager: no police helicopter template");
        return nullptr;
    }
    const GameManager* gm = GameManager::Instance();
    const PlayerController* p = gm ? gm->player.get() : nullptr;
    const Vector3 at = p ? p->transform()->position() : Vector3::zero;
    const Vector3 fwd = p ? p->transform()->forward() : Vector3::forward;
    // Distance and height grow together so that arrivals don't overlap: n = 0 starts 300 m behind
    // and 100 m up, n = 2 starts 900 m behind and 300 m up.
    const float k = static_cast<float>(n + 1);
    GameObject* go = Instantiate(*policeHeli, at - fwd * (kHeliBehind * k) + Vector3::up * (kHeliAbove * k),
                                 Quaternion::identity);
    PoliceHelicopter* heli = go ? go->GetComponent<PoliceHelicopter>() : nullptr;
    if (go && !heli) {
        Debug::LogError("AIManager: the police helicopter template has no PoliceHelicopter");
        Destroy(go);
    }
    return heli;
}

// Calls one parameterless method on each helicopter still present. Since no target is passed
// along, shared state such as policeTarget has to be changed before the call.
void AIManager::ForEachChasingHeli(void (PoliceHelicopter::*fn)()) {
    for (const Ref<Transform>& ref : activeHelis) {
        Transform* t = ref.get();
        if (PoliceHelicopter* heli = t ? t->gameObject()->GetComponent<PoliceHelicopter>() : nullptr) (heli->*fn)();
    }
}

// ---- losses -----------------------------------------------------------------------------------

void AIManager::SubtractPolice() {
    // The loss is taken off before the spare is added. With one officer left and a spare available
    // the count goes 1, 0, 1 and the cars stay; with no spares it stops at 0 and they leave.
    --AlivePolice;
    if (extraPolice > 0) {
        SpawnPoPos(1, 2);
        --extraPolice;
    }
    if (AlivePolice == 0) SendPoliceCarsHome();
}

// The cars stay in popoCars, so the culling pass and the escape distance check still include them
// on their way back.
void AIManager::SendPoliceCarsHome() {
    for (const Ref<FollowAI>& ref : popoCars) {
        FollowAI* ai = ref.get();
        if (!ai) continue;
        ai->target = popoCarIdleTarget;
        ai->CancelInvoke("PopoScream");
        if (AudioSource* voice = ai->PopoAud.get()) voice->SetEnabled(false);
    }
}

// ---- culling and dispatch ---------------------------------------------------------------------

void AIManager::OptimizePolice() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const Transform* target = gm->policeTarget.get();
    // Units move toward the police target, but whether they are shown depends on their distance
    // from the player. During a search the two points can be far apart.
    const Vector3 goal = target ? target->position() : PlayerPosition(*gm);
    activePopos = 0;
    // Counted afresh on each pass, so officers lost or hidden since the last one free their slots
    // without any bookkeeping elsewhere.
    for (const Ref<Transform>& ref : alivePolice) activePopos += ref && ref->gameObject()->activeSelf();
    activePopoCars = 0;
    for (const Ref<FollowAI>& ref : popoCars) activePopoCars += ref && ref->gameObject()->activeSelf();

    // Hidden units beyond the render distance creep toward the target; a free slot brings a
    // hidden one forward in one jump with a little scatter.
    const auto pass = [&](Transform* t, int jumpScale, int maxActive, int& active) {
        GameObject* go = t->gameObject();
        const Vector3 dir = (goal - t->position()).normalized();
        // A shown unit that has fallen behind is switched off here too and starts creeping at
        // once. Its slot is not given back to the running count, so it becomes free on the next
        // pass. At 5 m every 0.3 s the creep covers about 17 m a second.
        if (gm->DistanceFromPlayer(t->position()) > renderDist) {
            go->SetActive(false);
            t->SetPosition(t->position() + Vector3(dir.x * kCreepStep, 0.f, dir.z * kCreepStep));
        } else if (active < maxActive && !go->activeSelf()) {
            // Officers jump with factors of 50 to 190 m, cars 35 to 133 m. The two axes are drawn
            // separately, so the jump can veer off the straight line: direction (0.6, 0.8) with u
            // = 100 and v = 50 moves the unit 60 m in x and 40 m in z.
            const float u = static_cast<float>(Random::Range(kJumpMin, kJumpMax) * jumpScale);
            const float v = static_cast<float>(Random::Range(kJumpMin, kJumpMax) * jumpScale);
            t->SetPosition(t->position() + Vector3(dir.x * u, 0.f, dir.z * v));
            const float a = static_cast<float>(Random::Range(kScatterMin, kScatterMax));
            const float b = static_cast<float>(Random::Range(kScatterMin, kScatterMax));
            t->SetPosition(t->position() + Vector3(a, 0.f, b));
            // Switched on after both moves, so the unit first appears at its final place.
            go->SetActive(true);
            ++active;
        }
    };
    for (const Ref<Transform>& ref : alivePolice) {
        if (Transform* t = ref.get()) pass(t, kOfficerJumpScale, maxPopos, activePopos);
    }
    for (const Ref<FollowAI>& ref : popoCars) {
        if (FollowAI* ai = ref.get()) pass(ai->transform(), kCarJumpScale, maxPopoCars, activePopoCars);
    }
}

// ---- the police target ------------------------------------------------------------------------

bool AIManager::IsEscaping() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return true;
    const float reach = static_cast<float>(escapeDistance);
    bool near = false;
    // Strictly nearer than the limit counts as near, so a unit at exactly 150 m doesn't stop an
    // escape.
    for (const auto* list : {&alivePolice, &activeHelis}) {
        for (const Ref<Transform>& ref : *list) {
            if (const Transform* t = ref.get(); t && gm->DistanceFromPlayer(t->position()) < reach) near = true;
        }
    }
    for (const Ref<FollowAI>& ref : popoCars) {
        if (const FollowAI* ai = ref.get(); ai && gm->DistanceFromPlayer(ai->transform()->position()) < reach) near = true;
    }
    const bool escaping = !near;
    PlayerController* p = gm->player.get();
    Transform* me = p ? p->transform() : nullptr;
    // Comparing the current target with the player makes the switches below happen once per
    // change, although this runs every frame of a chase. With neither a player nor a target both
    // are null and count as equal.
    const bool onPlayer = gm->policeTarget.get() == me;
    if (escaping && onPlayer) {
        Transform* search = popoTarTr.get();
        if (!search) {
            // Without a search point the target stays on the player; scheduling the wander here
            // would add one more repeating call every frame.
            return escaping;
        }
        // The search starts from where the player was when contact was lost; the wandering begins
        // 20 s later.
        if (me) search->SetPosition(me->position());
        gm->policeTarget = search;
        for (const Ref<FollowAI>& ref : popoCars) {
            if (FollowAI* ai = ref.get()) ai->target = search;
        }
        ForEachChasingHeli(&PoliceHelicopter::UpdateTarget);
        InvokeRepeating(&AIManager::RandomisePopoTarget, kSearchPeriod, kSearchPeriod);
    } else if (!escaping && !onPlayer) {
        // Units are back in range, so the target returns to the player, and cars and helicopters
        // are told after policeTarget has changed.
        gm->policeTarget = me;
        for (const Ref<FollowAI>& ref : popoCars) {
            if (FollowAI* ai = ref.get()) ai->target = me;
        }
        ForEachChasingHeli(&PoliceHelicopter::UpdateTarget);
        // Without this the search point would go on wandering, and the next escape would add a
        // second repeating call.
        CancelInvoke(&AIManager::RandomisePopoTarget);
    }
    return escaping;
}

void AIManager::RandomisePopoTarget() {
    const GameManager* gm = GameManager::Instance();
    Transform* search = popoTarTr.get();
    const Transform* target = gm ? gm->policeTarget.get() : nullptr;
    if (!search || !target) return;
    const float a = static_cast<float>(Random::Range(kSearchWanderMin, kSearchWanderMax));
    const float b = static_cast<float>(Random::Range(kSearchWanderMin, kSearchWanderMax));
    // While the search is on, the target is the search point itself, so each move starts from the
    // last one and the point can drift well beyond 1000 m from where it began.
    search->SetPosition(target->position() + Vector3(a, 0.f, b));
}

// ---- the per-frame check ----------------------------------------------------------------------

void AIManager::UpdateEscapeTimer(int wantedLvl) {
    // Gives 10 s for one star, 20 s for three and 30 s for five. It also refills the running
    // timer, which starts at zero and would otherwise end a chase on the first check.
    totalEscapeTime = 5.f * static_cast<float>(wantedLvl) + 5.f;
    escapeTimer = totalEscapeTime;
}

void AIManager::SetStatus(const char* text) const {
    UIManager* ui = UIManager::Instance();
    if (Text* t = ui ? ui->policeStatusTxt.get() : nullptr) t->SetText(text);
}

void AIManager::ShowArrestMeter(bool show) const {
    UIManager* ui = UIManager::Instance();
    const Image* ring = ui ? ui->bustedTimer.get() : nullptr;
    Transform* panel = ring ? ring->transform()->parent() : nullptr;
    // Works on the ring's parent, so the whole panel goes with it. This is called every frame of a
    // chase, hence the test that skips SetActive when nothing changes.
    if (panel && panel->gameObject()->activeSelf() != show) panel->gameObject()->SetActive(show);
}

void AIManager::CalculateEscape() {
    GameManager* gm = GameManager::Instance();
    // Setting busted stops this whole method from the next frame on, so the arrest sequence is
    // started once.
    if (!gm || gm->wantedLevel < 1 || gm->busted) return;
    UIManager* ui = UIManager::Instance();
    const float dt = Time::deltaTime();

    // Called even while the escape check is paused, because it also moves the police target.
    const bool escaping = IsEscaping();
    if (CanCheckEscape) {
        if (escaping) {
            escapeTimer -= dt;
            SetStatus("Escaping!");
        } else {
            // Contact refills the timer and pauses the check for 5 s, so an escape needs one
            // unbroken stretch out of range. With 15 s in total and 9 s left the fraction is 0.6;
            // contact sets it back to 1.
            CanCheckEscape = false;
            escapeTimer = totalEscapeTime;
            Invoke(&AIManager::EnableEscapeCheck, kNearPolicePause);
            SetStatus("Lose the Cops!");
        }
        const float fraction = totalEscapeTime > 0.f ? escapeTimer / totalEscapeTime : 0.f;
        if (ui) ui->UpdateWantedText(gm->wantedLevel, fraction);
        // The method carries on after the chase ends here, so the code below has to cope with an
        // empty officer list.
        if (fraction <= 0.f) WantedLevelZero(true);
    }

    // The arrest meter: any officer, shown or hidden, strictly within 15 m; cars and
    // helicopters never arrest, and a player lying as a ragdoll cannot be cuffed.
    const PlayerController* p = gm->player.get();
    const Transform* ragdoll = p ? p->PlayerRagdoll.get() : nullptr;
    bool officerNear = false;
    for (const Ref<Transform>& ref : alivePolice) {
        if (const Transform* t = ref.get(); t && gm->DistanceFromPlayer(t->position()) < kArrestReach) officerNear = true;
    }
    if ((ragdoll && ragdoll->gameObject()->activeSelf()) || !officerNear) {
        // One frame without an officer in reach empties the meter; contact time doesn't add up
        // over separate encounters.
        bustedTimer = 0.f;
        if (Image* fill = ui ? ui->bustedFill.get() : nullptr) fill->SetFillAmount(0.f);
        ShowArrestMeter(false);
    } else {
        // Ten seconds of contact give about 0.67, so the fill shows two thirds and the ring the
        // remaining third.
        bustedTimer += dt / kArrestTime;
        if (Image* fill = ui ? ui->bustedFill.get() : nullptr) fill->SetFillAmount(bustedTimer);
        if (Image* ring = ui ? ui->bustedTimer.get() : nullptr) ring->SetFillAmount(1.f - bustedTimer);
        // Set after the escape texts, so it replaces them when both apply in the same frame.
        SetStatus("Getting Caught!");
        if (bustedTimer >= 1.f) {
            gm->busted = true;
            for (const Ref<Transform>& ref : alivePolice) {
                Transform* t = ref.get();
                // Hidden officers are skipped, as they take no visible part in the arrest.
                if (!t || !t->gameObject()->activeSelf()) continue;
                if (ManAI* m = t->gameObject()->GetComponent<ManAI>()) m->DisableWalking();
            }
            gm->StartCoroutine("GotBusted");
        }
        ShowArrestMeter(true);
    }

    // The arrow turns toward the officer who last fired at the player.
    GameObject* arrow = policeDirUi ? policeDirUi->gameObject() : nullptr;
    const Transform* shooterCop = policeLooking.get();
    if (shooterCop && p) {
        if (arrow) {
            if (!arrow->activeSelf()) arrow->SetActive(true);
            const Vector3 toCop = shooterCop->position() - p->transform()->position();
            // Measured from the officer's direction to the player's forward; swapping the two
            // would flip the sign and mirror the arrow.
            const float angle = Vector3::SignedAngle(toCop, p->transform()->forward(), Vector3::up);
            policeDirUi->SetLocalRotation(Quaternion::Euler(0.f, 0.f, angle));
        }
    } else if (arrow && arrow->activeSelf()) {
        arrow->SetActive(false);
    }
}

// ---- the end of the chase ---------------------------------------------------------------------

void AIManager::WantedLevelZero(bool vanished) {
    CanCheckEscape = false;
    escapeTimer = totalEscapeTime;
    for (const Ref<Transform>& ref : alivePolice) {
        if (Transform* t = ref.get()) Destroy(t->gameObject());
        if (--AlivePolice == 0) SendPoliceCarsHome();
    }
    for (const Ref<FollowAI>& ref : popoCars) {
        // Delayed so the cars don't go the moment the stars do.
        if (FollowAI* ai = ref.get()) ai->Invoke("CheckPoliceCarDistnce", kCheckCarsAfterChase);
    }
    ForEachChasingHeli(&PoliceHelicopter::StopChasingPlayer);
    // Emptied at once because CalculateEscape goes on to its arrest check in the same frame; with
    // no entries it finds nobody near and hides the meter.
    alivePolice = {};
    // The meter starts the next chase empty (a full one would arrest at the first contact).
    bustedTimer = 0.f;

    GameManager* gm = GameManager::Instance();
    if (gm) {
        gm->wantedLevel = 0;
        gm->strikes = 0;
    }
    UIManager* ui = UIManager::Instance();
    if (ui) {
        ui->UpdateWantedText(0, 0.f);
        ui->Invoke("ShowVrelName", kVrelNameDelay);
        if (Image* fill = ui->bustedFill.get()) fill->SetFillAmount(0.f);
    }
    ShowArrestMeter(false);
    AudioManager* bank = AudioManager::Instance();
    // Ending the loop lets the current pass of the track play out instead of cutting it off.
    if (AudioSource* music = bank ? bank->gangMusic.get() : nullptr) music->loop = false;

    if (vanished) {
        if (ui) {
            ui->ShowMessage("Vanished!");
            SetStatus("Escaped!");
            ui->Flash();
        }
        if (bank) bank->PlayGlobalAudio(bank->shutter);
        MissionControl* story = MissionControl::Control();
        if (story && story->currGoal == 10) story->PoliceDefeated();
    } else if (GameObject* arrow = policeDirUi ? policeDirUi->gameObject() : nullptr) {
        arrow->SetActive(false);
    }
}
