// Two stagings of scene 10 for pictures, without a server: the loadout panel open on the
// primary slot with two rentals counting down, and the private-match options open. Each
// builds the lobby, then a stager that starts after the menu opens the panel through the
// menu's own operations and fills in what the lobby shows once online.

#include <chrono>
#include <string>

#include "content/online/LobbyParts.h"
#include "content/online/LobbyScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "director/ProgressManager.h"
#include "online/interface/CharacterCustomiser.h"
#include "online/interface/MPMenuUI.h"
#include "online/interface/TreeOptimizer.h"
#include "online/match/RegionManager.h"
#include "online/player/AvatarIk.h"

namespace LobbyScene {
namespace {

constexpr int kRented = 7;  // the SMG, rented for the picture
constexpr int kRentedToo = 13;

Text* FirstText(Transform* t) {
    return t && t->childCount() > 0 ? t->GetChild(0)->gameObject()->GetComponent<Text>() : nullptr;
}

void Glide(MPMenuUI& m, int view) {
    m.SetCamtarget(view);
    if (view < static_cast<int>(m.camtargets.size())) {
        m.camTarget = m.camtargets[static_cast<std::size_t>(view)];
        if (Transform* cam = m.myCamera.get()) cam->SetPosition(m.camTarget->position());
    }
}

class LoadoutStager final : public Behaviour {
protected:
    void Start() override {
        MPMenuUI* m = Object::FindObjectOfType<MPMenuUI>();
        if (!m) return;
        StageOnline(*m);
        m->OpenLoadout(true);
        m->UpdateRIng(0);
        m->SelectPrimaryWeapon(kRented);
        Glide(*m, kLoadoutView);
        // What the panel shows by now, for the parts of the menu not in this build.
        if (Animator* a = m->anim.get()) {
            a->SetBool("ShowBasic", false);
            a->SetBool("ShowLD", true);
        }
        if (TreeOptimizer* t = m->to.get(); t && kRented < static_cast<int>(t->trees.size())) {
            if (Transform* ring = m->viewRing.get(); ring && ring->parent() != t->trees[kRented].get()) {
                ring->SetParent(t->trees[kRented].get(), false);
                ring->SetLocalPosition(Vector3::zero);
            }
        }
        if (m->gunTexts.size() == 6 && m->gunTexts[0] && m->gunTexts[0]->text().empty()) {
            const char* rows[6] = {"SMG", "Rifle", "15", "0.07", "32", "1.6 s"};
            for (int i = 0; i < 6; ++i) m->gunTexts[static_cast<std::size_t>(i)]->SetText(rows[i]);
            if (Text* s = m->gunSelect.get()) s->SetText("Select");
            if (GameObject* d = m->gunDetails.get()) d->SetActive(true);
            if (Image* slot = m->primaryGunImg.get()) slot->transform()->parent()->SetLocalScale({1.2f, 1.2f, 1.f});
        }
    }
};

class PrivateStager final : public Behaviour {
protected:
    void Start() override {
        MPMenuUI* m = Object::FindObjectOfType<MPMenuUI>();
        if (!m) return;
        StageOnline(*m);
        m->ShowPrivateMatchOptions();
        if (Animator* a = m->anim.get(); a && !a->GetBool("ShowPM")) {
            a->SetBool("ShowPM", true);
            if (GameObject* b = m->privateMatch.get()) b->transform()->SetLocalScale({0.95f, 0.95f, 1.f});
        }
    }
};

// Two rentals running, so two tiles count down.
void BuildLoadoutPreview() {
    const auto now = TreeOptimizer::Now();
    TreeOptimizer::WriteExpiry(kRented, now + std::chrono::minutes(42) + std::chrono::seconds(17));
    TreeOptimizer::WriteExpiry(kRentedToo, now + std::chrono::hours(1) + std::chrono::minutes(15) + std::chrono::seconds(40));
    for (int id : {kRented, kRentedToo}) PlayerPrefs::SetInt(TreeOptimizer::StateKey(id), 1);
    BuildLobby();
    GameObject::Create("Preview Stager")->AddComponent<LoadoutStager>();
}

void BuildPrivatePreview() {
    BuildLobby();
    GameObject::Create("Preview Stager")->AddComponent<PrivateStager>();
}

}  // namespace

// The lobby as it stands once connected: no offline window, a ping and a region; the
// character in a costume the player chose.
void StageOnline(MPMenuUI& m) {
    // Dressed as the player would dress it, through the customiser (the rig only adds).
    const Costume chosen{4, 1, 2, 0, 1, 3, 4, 1};
    if (ProgressManager* pm = ProgressManager::Instance(); pm && pm->myCostume) *pm->myCostume = chosen;
    if (CharacterCustomiser* maker = m.playerMaker.get(); maker && ProgressManager::Instance()) {
        maker->LoadCostume();
    } else if (AvatarIk* rig = Object::FindObjectOfType<AvatarIk>()) {
        rig->SetMyCostume(chosen.hatId, chosen.eyewearId, chosen.facialHair, chosen.beardId, chosen.skinId,
                          chosen.shirtId, chosen.pantId, chosen.shoesId);
    }
    if (GameObject* w = m.disconnectWIndow.get()) w->SetActive(false);
    if (Text* ping = m.pingTxt.get(); ping && ping->text().empty()) ping->SetText("42 ms");
    if (RegionManager* r = m.GetComponent<RegionManager>()) {
        if (Text* label = FirstText(r->dropDown.get()); label && label->text().empty()) label->SetText("Europe");
    }
}

void RegisterPreviews() {
    SceneManager::RegisterScene(kLoadoutPreviewIndex, kLoadoutPreviewName, &BuildLoadoutPreview);
    SceneManager::RegisterScene(kPrivatePreviewIndex, kPrivatePreviewName, &BuildPrivatePreview);
}

}  // namespace LobbyScene
