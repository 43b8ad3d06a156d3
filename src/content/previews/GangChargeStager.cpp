/*
 * Waits for the world's player and first gang, lets them settle, then sets the two face to face
 * and alerts the gang, once. The settle time counts only while both exist, so a slow load does not
 * use it up.
 */
#include "content/previews/GangChargeStager.h"

#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "population/AIManager.h"
#include "population/ManAI.h"

void GangChargeStager::Declare(Declarations<GangChargeStager>&) {}

void GangChargeStager::Update() {
    if (staged) return;
    AIManager* crowd = AIManager::Instance();
    GameManager* gm = GameManager::Instance();
    PlayerController* p = gm ? gm->player.get() : nullptr;
    if (!crowd || !p || crowd->Gangs.empty()) return;
    waited += Time::deltaTime();
    if (waited < settle) return;
    staged = true;
    p->transform()->SetPosition(playerAt);
    if (const Shooter* s = gm->shooter.get(); s && s->look) s->look->SetPitchYaw(-2.f, 0.f);
    int k = 0;
    // Five to a row, 2.2 apart: k = 7 gives column 2 of row 1, x -0.1 and z 3 from gangAt before
    // the jitter. Dead references do not advance k, so they leave no gaps.
    for (const Ref<ManAI>& ref : crowd->Gangs[0].members) {
        ManAI* m = ref.get();
        if (!m) continue;
        // Two loose rows across the road, the front one a little ragged.
        const Vector3 at = gangAt + Vector3(-4.5f + 2.2f * static_cast<float>(k % 5) + Random::Range(-0.5f, 0.5f), 0.f,
                                            3.f * static_cast<float>(k / 5) + Random::Range(-1.f, 1.f));
        // An active agent is moved through Warp, so its own position goes along with the body.
        if (NavMeshAgent* a = m->agent.get(); a && a->isActiveAndEnabled()) a->Warp(at);
        else m->transform()->SetPosition(at);
        ++k;
    }
    crowd->AlertGang(0);
    Debug::LogF("gang of ", k, " staged and alerted at frame ", Time::frameCount());
}
