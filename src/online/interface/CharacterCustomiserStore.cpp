#include "online/interface/CharacterCustomiser.h"

// The clothing store: three grids of item buttons (hats, glasses, facial hair) built from a
// copy of the catalogue, each item but the first locked until the prize chest grants it.

#include <array>
#include <string>

#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shared/MorviItem.h"
#include "shared/VrelTemplate.h"

namespace {
constexpr float kCatalogueLift = 100.f;  // metres: the store's copy stands out of every view
constexpr float kFreeItemScale = 0.75f;  // the "none" button of each grid sits a little smaller
constexpr std::array<const char*, 3> kKeyPrefix = {"hw", "ew", "fh"};  // by grid
}  // namespace

std::string CharacterCustomiser::UnlockKey(int grid, int n) {
    if (grid < 0 || grid >= static_cast<int>(kKeyPrefix.size())) return {};
    return kKeyPrefix[static_cast<std::size_t>(grid)] + std::to_string(n);
}

void CharacterCustomiser::MakeMorviStore() {
    const VrelTemplate* original = vrelTemplate.get();
    if (!original) {
        Debug::LogError("customisation: no catalogue to build the store from");
        return;
    }
    GameObject* copy = Object::Instantiate(original->gameObject());
    copy->transform()->SetPosition(copy->transform()->position() + Vector3::up * kCatalogueLift);
    vrelTemplate = copy->GetComponent<VrelTemplate>();
    Debug::Log("Making Le Morvi");
    const VrelTemplate* store = vrelTemplate.get();
    if (!store) return;
    BuildGrid(HatsPanel.get(), store->GetHats(), 0, "WearHat");
    BuildGrid(GlassesPanel.get(), store->GetGlasses(), 1, "WearGlasses");
    BuildGrid(FacialHairPanel.get(), store->GetMoustaches(), 2, "WearFacialHear");
}

void CharacterCustomiser::BuildGrid(Transform* grid, const std::vector<Ref<MorviItem>>& items, int gridIndex,
                                    const char* wearMethod) {
    if (!grid) {
        Debug::LogErrorF("customisation: the store has no grid for ", wearMethod);
        return;
    }
    for (loopC = 0; loopC < static_cast<int>(items.size()); ++loopC) {
        const MorviItem* item = items[static_cast<std::size_t>(loopC)].get();
        const std::string name = item ? item->gameObject()->name() : "Item " + std::to_string(loopC);
        GameObject* button = DefaultControls::CreateUIObject(name, grid->gameObject());
        Image* picture = button->AddComponent<Image>();
        if (item) picture->SetSprite(item->uiSprite);
        button->AddComponent<Button>();
        Transform* t = button->transform();
        t->SetLocalPosition(Vector3::zero);
        t->SetLocalEulerAngles(Vector3::zero);
        const float s = loopC == 0 ? kFreeItemScale : 1.f;
        t->SetLocalScale({s, s, s});
        if (loopC >= 1 && PlayerPrefs::GetInt(UnlockKey(gridIndex, loopC), 0) == 0) {
            if (const GameObject* lock = lockSprite.get()) {
                GameObject* mark = Object::Instantiate(lock, t);
                mark->SetActive(true);
            }
        }
        button->GetComponent<Button>()->onClick.AddPersistentListener(this, wearMethod, loopC);
    }
}

void CharacterCustomiser::UnlockMorviItem() {
    const std::array<Transform*, 3> grids = {HatsPanel.get(), GlassesPanel.get(), FacialHairPanel.get()};
    const int grid = Random::Range(0, 3);
    Transform* panel = grids[static_cast<std::size_t>(grid)];
    const int buttons = panel ? panel->childCount() : 0;
    // Item 0 is free, so a grid needs a second item to have anything to give.
    if (buttons < 2) {
        Debug::LogErrorF("customisation: the prize grid ", grid, " has ", buttons, " items; no prize");
        return;
    }
    Transform* prizePanel = nullptr;
    if (const Image* picture = prizeImage.get(); picture && picture->transform()->parent()) {
        prizePanel = picture->transform()->parent()->parent();
    }
    if (prizePanel) prizePanel->gameObject()->SetActive(true);

    const int item = Random::Range(1, buttons);
    Transform* button = panel->GetChild(item);
    const std::string key = UnlockKey(grid, item);
    if (PlayerPrefs::GetInt(key, 0) == 0) {
        // The lock is the button's first child that is not the ring; it goes from the
        // button at once.
        for (int i = 0; i < button->childCount(); ++i) {
            Transform* child = button->GetChild(i);
            if (SelectedRing && child == SelectedRing->transform()) continue;
            child->SetParent(nullptr, false);
            child->gameObject()->SetActive(false);
            Object::Destroy(child->gameObject());
            break;
        }
        PlayerPrefs::SetInt(key, 1);
        // Paid for with a video: written now, not at the next save.
        if (!PlayerPrefs::Save()) Debug::LogError("customisation: the prize's unlock could not be written yet");
    }
    Debug::Log(button->gameObject()->name());
    if (Image* picture = prizeImage.get()) {
        if (const Image* shown = button->gameObject()->GetComponent<Image>()) picture->SetSprite(shown->sprite());
    }
    if (Text* label = prizeName.get()) label->SetText(button->gameObject()->name());
    const Transform* up = transform()->parent();
    if (AudioSource* source = up ? up->gameObject()->GetComponent<AudioSource>() : nullptr; source && omg) {
        source->PlayOneShot(omg);
    }
}
