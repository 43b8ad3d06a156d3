#include "online/match/WinnerManager.h"

// Sections: declarations; the fireworks; the title; dressing a figure.

#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/AvatarIk.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetTeams.h"
#include "shared/Costume.h"
#include "shared/VrelTemplate.h"

namespace {

constexpr float kFirstFirework = 1.f;                          // seconds after the podium shows
constexpr float kFireworkGapMin = 0.5f, kFireworkGapMax = 1.5f;  // seconds between two
constexpr int kFireworkGunId = 2;
constexpr int kDances = 3;  // the figures' dance ids 0-2
constexpr const char* kKills = "Kills";
constexpr Color kWinnersTag{0.f, 0.f, 1.f, 1.f}, kLosersTag{1.f, 0.f, 0.f, 1.f};
// A figure's children: the body, the armature (the head lies below it), the name tag.
constexpr int kBodyChild = 0, kArmatureChild = 1, kTagChild = 2;
constexpr std::array<int, 6> kHeadBelowArmature = {2, 0, 0, 1, 0, 1};

int RoomMode() {
    const LumoManager* lumo = LumoManager::Instance();
    return lumo ? lumo->selected_game_mode : LumoManager::kFreeForAll;
}

bool WeWon() {
    const MPGameManager* gm = MPGameManager::Instance();
    return gm && gm->we_won;
}

Transform* ChildAt(Transform* t, int i) { return t && i >= 0 && i < t->childCount() ? t->GetChild(i) : nullptr; }

// The player's costume as his avatar on this client wears it; null when he has no avatar
// here (he left, or his copy was never made).
std::shared_ptr<const Costume> CostumeOf(const NetPlayer& player) {
    const auto* ref = std::any_cast<Ref<GameObject>>(&player.TagObject);
    GameObject* attached = ref ? ref->get() : nullptr;
    const AvatarIk* rig = attached ? attached->GetComponent<AvatarIk>() : nullptr;
    return rig ? rig->myCostume : nullptr;
}

std::shared_ptr<Texture2D> At(const std::vector<std::shared_ptr<Texture2D>>& list, std::int32_t id) {
    return id >= 0 && id < static_cast<std::int32_t>(list.size()) ? list[static_cast<std::size_t>(id)] : nullptr;
}

}  // namespace

// ---- declarations ----------------------------------------------------------------------

void WinnerManager::Declare(Declarations<WinnerManager>& d) { d.Method("MakeExplosion", &WinnerManager::MakeExplosion); }

// ---- the fireworks -----------------------------------------------------------------------

void WinnerManager::OnEnable() { Invoke(&WinnerManager::MakeExplosion, kFirstFirework); }

// One point after another, each once: the director's blast with no radius and no force
// only shows and sounds, so nobody is hurt or pushed. A point may carry a burst of its own
// (a firework's sparks), played with it.
void WinnerManager::MakeExplosion() {
    if (explosionId < 0 || explosionId >= static_cast<int>(bombPos.size())) return;  // all fired
    if (Transform* point = bombPos[static_cast<std::size_t>(explosionId)].get()) {
        if (MPGameManager* gm = MPGameManager::Instance()) {
            gm->MakeExplosion(point->position(), 0.f, 0.f, false, kFireworkGunId);
        }
        for (ParticleSystem* burst : point->gameObject()->GetComponentsInChildren<ParticleSystem>()) burst->Play();
    }
    ++explosionId;
    if (explosionId < static_cast<int>(bombPos.size())) {
        Invoke(&WinnerManager::MakeExplosion, Random::Range(kFireworkGapMin, kFireworkGapMax));
    }
}

// ---- the title ---------------------------------------------------------------------------

void WinnerManager::ShowWinner(const NetPlayer& player) {
    const int mode = RoomMode();
    if (mode == LumoManager::kFreeForAll) {
        if (Text* title = winnerName.get()) title->SetText(player.NickName() + " is the best vrel");
        const NetProperties& props = player.CustomProperties();
        if (auto kills = props.find(kKills); kills != props.end()) {
            if (Text* line = score.get()) line->SetText("Kills : " + std::to_string(AsInt(kills->second)));
        }
        SetUpWinner(player);
        return;
    }
    if (mode != LumoManager::kTeamDeathMatch) return;
    if (Text* title = winnerName.get())
        title->SetText(WeWon() ? "GG Victory" : "Mission Failed! We'll get'em next time!");
    const MPGameManager* gm = MPGameManager::Instance();
    // A draw shows team 2.
    const std::uint8_t team = gm && gm->score_team_1 > gm->score_team_2 ? 1 : 2;
    NetTeams& teams = NetTeams::Get();
    teams.RefreshMembers();  // as the room stands now: a player who left is not shown
    const std::vector<NetPlayer*> members = teams.Members(team);
    if (members.empty()) return;
    Debug::LogF("Team ", static_cast<int>(team), " on the podium: ", members.size(), " players");
    for (const NetPlayer* member : members) {
        if (member) SetUpWinner(*member);
    }
}

// ---- dressing a figure ---------------------------------------------------------------------

void WinnerManager::SetUpWinner(const NetPlayer& player) {
    if (playerC < 0 || playerC >= static_cast<int>(players.size())) {
        Debug::LogWarningF("podium: no figure left for ", player.NickName(), " (", players.size(), " figures)");
        return;
    }
    Transform* f = players[static_cast<std::size_t>(playerC)].get();
    if (!f) {
        Debug::LogWarningF("podium: figure ", playerC, " is missing; ", player.NickName(), " is not shown");
        ++playerC;
        return;
    }
    const std::shared_ptr<const Costume> costume = CostumeOf(player);
    if (!costume) {
        Debug::LogF("podium: ", player.NickName(), " has no avatar here, not shown");
        return;
    }
    Debug::Log("setting up " + player.NickName());
    if (Animator* anim = f->gameObject()->GetComponent<Animator>()) {
        anim->SetInteger("DanceId", Random::Range(0, kDances));
    }
    const Costume& c = *costume;
    if (const VrelTemplate* catalogue = vrelTemplate.get()) {
        Transform* head = ChildAt(f, kArmatureChild);
        for (int i : kHeadBelowArmature) head = ChildAt(head, i);
        if (head) {
            // The beard is kept in the costume but never worn.
            WearItem(catalogue->HeadWears.get(), c.hatId, head);
            WearItem(catalogue->Glasses.get(), c.eyewearId, head);
            WearItem(catalogue->Moustaches.get(), c.facialHair, head);
        } else {
            Debug::LogWarningF("podium: figure ", playerC, " has no head bone where it should; no hat or glasses");
        }
        Transform* body = ChildAt(f, kBodyChild);
        if (SkinnedMeshRenderer* mesh = body ? body->gameObject()->GetComponent<SkinnedMeshRenderer>() : nullptr) {
            const std::array<std::shared_ptr<Texture2D>, 4> textures = {
                At(catalogue->skins, c.skinId), At(catalogue->clothes, c.shirtId), At(catalogue->clothes, c.pantId),
                At(catalogue->clothes, c.shoesId)};
            const std::vector<Material*> slots = mesh->materials();
            for (std::size_t i = 0; i < slots.size() && i < textures.size(); ++i) {
                if (textures[i]) slots[i]->SetMainTexture(textures[i]);
            }
        }
    } else {
        Debug::LogWarning("podium: no costume catalogue; the figures stand undressed");
    }
    f->gameObject()->SetActive(true);
    if (RoomMode() == LumoManager::kTeamDeathMatch) {
        if (Transform* tag = ChildAt(f, kTagChild)) {
            tag->gameObject()->SetActive(true);
            Transform* label = ChildAt(tag, 0);
            if (Text* name = label ? label->gameObject()->GetComponent<Text>() : nullptr) {
                name->SetText(player.NickName());
                name->SetColor(WeWon() ? kWinnersTag : kLosersTag);
            }
        }
    }
    ++playerC;
}

// A copy of item `id` of the catalogue's group on the head, posed as the catalogue holds it.
void WinnerManager::WearItem(const Transform* group, int id, Transform* head) {
    if (!group) return;
    if (id < 0 || id >= group->childCount()) {
        Debug::LogWarningF("podium: item ", id, " is not in the catalogue's ", group->name());
        return;
    }
    const Transform* item = group->GetChild(id);
    GameObject* copy = Object::Instantiate(item->gameObject(), head);
    copy->transform()->SetLocalPosition(item->localPosition());
    copy->transform()->SetLocalEulerAngles(item->localEulerAngles());
    copy->SetActive(true);
}
