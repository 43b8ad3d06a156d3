#include "population/AIManager.h"

// The zombie gangs: creation at a free gang point, the gang-wide alert and a member's death,
// which frees the point, renumbers the later gangs and brings a new gang when one dies out.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "population/ManAI.h"

namespace {

constexpr int kSpreadMin = -7, kSpreadMax = 6;  // metres along each world axis, both included
constexpr float kSizeMin = 0.7f, kSizeMax = 1.5f;

}  // namespace

void AIManager::SpawnGang() {
    std::erase_if(gangPoints, [](const Ref<Transform>& t) { return !t; });
    if (gangPoints.empty() || !zombie) return;
    const std::size_t pick = static_cast<std::size_t>(Random::Range(0, static_cast<int>(gangPoints.size())));
    Gang gang;
    gang.point = gangPoints[pick];
    gangPoints.erase(gangPoints.begin() + static_cast<std::ptrdiff_t>(pick));
    const int id = static_cast<int>(Gangs.size());
    const int count = Random::Range(GangMin, GangMax + 1);
    const Vector3 at = gang.point->position();
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(Random::Range(kSpreadMin, kSpreadMax + 1));
        const float b = static_cast<float>(Random::Range(kSpreadMin, kSpreadMax + 1));
        const Quaternion turn = Quaternion::Euler(0.f, static_cast<float>(Random::Range(0, 360)), 0.f);
        GameObject* go = Instantiate(*zombie, at + Vector3::forward * a + Vector3::right * b, turn);
        ManAI* m = go ? go->GetComponent<ManAI>() : nullptr;
        if (!m) continue;
        const float f = Random::Range(kSizeMin, kSizeMax);
        go->transform()->SetLocalScale({f, f, f});
        m->runSpeed *= f;
        m->gangID = id;
        gang.members.push_back(m);
    }
    Gangs.push_back(std::move(gang));
}

void AIManager::AlertGang(int gangId) {
    if (gangId < 0 || gangId >= static_cast<int>(Gangs.size())) return;
    // BecomePolice never touches the lists, so the members can be walked as they are.
    for (const Ref<ManAI>& ref : Gangs[static_cast<std::size_t>(gangId)].members) {
        if (ManAI* m = ref.get()) m->BecomePolice();
    }
}

void AIManager::UpdateGang(ManAI* m) {
    if (!m || m->gangID < 0 || m->gangID >= static_cast<int>(Gangs.size())) return;
    const std::size_t id = static_cast<std::size_t>(m->gangID);
    std::vector<Ref<ManAI>>& members = Gangs[id].members;
    std::erase_if(members, [m](const Ref<ManAI>& r) { return !r || r.get() == m; });
    if (!members.empty()) return;
    if (Gangs[id].point) gangPoints.push_back(Gangs[id].point);
    Gangs.erase(Gangs.begin() + static_cast<std::ptrdiff_t>(id));
    for (std::size_t g = id; g < Gangs.size(); ++g) {
        for (const Ref<ManAI>& r : Gangs[g].members) {
            if (ManAI* member = r.get()) member->gangID = static_cast<int>(g);
        }
    }
    // The dead member keeps no id of a gang that no longer exists, so its own alert, raised
    // after this, reaches nobody rather than a renumbered gang.
    m->gangID = ManAI::kNoGang;
    SpawnGang();
}
