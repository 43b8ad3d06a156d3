/*
 * Dresses a person through the renderer's materials and passes the renderer's visibility on to the
 * parent's ManAI. Awake collects the materials and the ManAI that Start and the visibility
 * callbacks then rely on.
 */
#include "population/Culler.h"

#include <algorithm>

#include "director/FxManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "population/ManAI.h"

void Culler::Declare(Declarations<Culler>& d) {
    d.Method("ChangeClothes", &Culler::ChangeClothes);
}

void Culler::Awake() {
    if (SkinnedMeshRenderer* r = GetComponent<SkinnedMeshRenderer>()) {
        r->materials();  // makes the renderer's own copies, so a suit dresses only this person
        const auto& all = r->sharedMaterials();
        // Clamping keeps the start inside the list: with three materials, slot 1 leaves two to
        // dress, slot 5 becomes 3 and leaves none, and a negative slot counts as 0.
        const std::size_t first = std::min(all.size(), static_cast<std::size_t>(std::max(firstClothSlot, 0)));
        mats.assign(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    }
    if (Transform* parent = transform()->parent()) man = parent->gameObject()->GetComponent<ManAI>();
}

void Culler::Start() {
    const ManAI* m = man.get();
    if (m && m->Randomise) ChangeClothes();
}

void Culler::ChangeClothes() {
    const ManAI* m = man.get();
    const FxManager* fx = FxManager::Instance();
    if (!m || !fx) return;
    if (m->IsPolice && !m->IsGangsta) return;  // a real officer keeps the uniform
    std::shared_ptr<Texture2D> tex;
    // Gang IDs above 20 but below kZombieMode fall through to a random suit.
    if (m->IsGangsta && (m->gangID <= 20 || m->gangID >= ManAI::kZombieMode)) {
        const std::size_t i = m->IsShooter ? 0 : 1;
        // Shooters take the first zombie texture, others the second; if the list is too short, tex
        // stays null and the clothes are left unchanged.
        if (i < fx->zombieClothes.size()) tex = fx->zombieClothes[i];
    } else {
        tex = fx->GetRandomSuit();
    }
    if (!tex) return;
    for (const std::shared_ptr<Material>& mat : mats) {
        if (mat) mat->SetTexture("_MainTex", tex);
    }
}

// The corpse removal (CheckNDestroy every 3 s once armed, DestroyMe) joins with deaths.

void Culler::OnBecameVisible() {
    if (ManAI* m = man.get()) m->Optimize(true);
}

void Culler::OnBecameInvisible() {
    if (ManAI* m = man.get()) m->Optimize(false);
}
