/*
 * Draws one index per accessory list and a clothing texture on waking, and switches the chosen
 * objects on when asked to show them. GatherMats must fill mats before the texture is set, and
 * visualIds carries what SetVisuals showed over to OnDisable, which hides it.
 */
#include "activities/RiderRandomiser.h"

#include "director/FxManager.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

// An empty list gives 0, which Show then rejects because 0 is not below a size of 0.
int Draw(const std::vector<Ref<GameObject>>& choices) {
    return choices.empty() ? 0 : Random::Range(0, static_cast<int>(choices.size()));
}

void Show(const std::vector<Ref<GameObject>>& choices, int id, bool on) {
    if (id < 0 || id >= static_cast<int>(choices.size())) return;
    if (GameObject* o = choices[static_cast<std::size_t>(id)].get()) o->SetActive(on);
}

}  // namespace

void RiderRandomiser::GatherMats() {
    if (!mats.empty()) return;
    // The body's own materials, so one rider's clothes never dress another.
    if (SkinnedMeshRenderer* skin = GetComponentInChildren<SkinnedMeshRenderer>(true)) {
        // Called for its effect on the renderer, so it must come before sharedMaterials is read.
        skin->materials();
        mats = skin->sharedMaterials();
    }
}

void RiderRandomiser::Awake() {
    GatherMats();
    headId = Draw(Headwear);
    eyeId = Draw(Eyewear);
    moustId = Draw(Moustaches);
    beardId = Draw(Beards);
    if (const FxManager* fx = FxManager::Instance()) cloths = fx->GetRandomSuit();
    if (Pickup) SetVisuals(headId, eyeId, moustId, beardId, cloths);
}

// Adds to what is already shown and hides nothing, so OnDisable must run between two looks or the
// first one's accessories stay on.
void RiderRandomiser::SetVisuals(int head, int eye, int moustache, int beard, std::shared_ptr<Texture2D> clothTex) {
    // The passenger may be dressed before it was ever shown (and woken).
    GatherMats();
    Show(Headwear, head, true);
    Show(Eyewear, eye, true);
    Show(Moustaches, moustache, true);
    Show(Beards, beard, true);
    if (clothTex) {
        for (const std::shared_ptr<Material>& m : mats) {
            if (m) m->SetTexture("_MainTex", clothTex);
        }
    }
    visualIds = {head, eye, moustache, beard};
}

void RiderRandomiser::OnDisable() {
    if (Pickup) return;
    // The passenger starts the next ride bare.
    Show(Headwear, visualIds[0], false);
    Show(Eyewear, visualIds[1], false);
    Show(Moustaches, visualIds[2], false);
    Show(Beards, visualIds[3], false);
}
