/*
 * Dresses a preview character and keeps the chosen item numbers in one Costume record, which is
 * shared through ProgressManager and can be read from and written to a file. Each wear call
 * changes the preview, stores the number in that record and moves a selection ring to the matching
 * list entry; a number with no item behind it is refused with a warning. Randomising and loading
 * go through the same calls, so preview, record and ring change together. GetAnimations fills only
 * the record, so LoadCostume has to run after it before the preview shows what the file held.
 */
#include "online/interface/CharacterCustomiser.h"

// Sections: declarations; the lists and the ring; dressing; randomising and loading; the
// costume file.

#include <algorithm>
#include <array>
#include <string>

#include "director/ProgressManager.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serial/DataFile.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shared/MorviSave.h"
#include "shared/VrelTemplate.h"

namespace {
// Preview materials, by slot.
constexpr int kSkinSlot = 0, kShirtSlot = 1, kTrousersSlot = 2, kShoesSlot = 3;
// Grids of the store, as the unlock keys number them.
constexpr int kHatsGrid = 0, kGlassesGrid = 1, kFacialHairGrid = 2;

// A missing transform counts as an empty list, so callers can pass a raw pointer without testing
// it first.
int Count(const Transform* t) { return t ? t->childCount() : 0; }
}  // namespace

// ---- declarations --------------------------------------------------------------------------

void CharacterCustomiser::Declare(Declarations<CharacterCustomiser>& d) {
    // The text name and the member pointer are independent: renaming a C++ method leaves its
    // registered name alone, while editing the string changes the name that callers by text must
    // use.
    d.Method("ChangeSkin", &CharacterCustomiser::ChangeSkin);
    d.Method("WearShirt", &CharacterCustomiser::WearShirt);
    d.Method("WearPant", &CharacterCustomiser::WearPant);
    d.Method("WearShoes", &CharacterCustomiser::WearShoes);
    d.Method("WearHat", &CharacterCustomiser::WearHat);
    d.Method("WearGlasses", &CharacterCustomiser::WearGlasses);
    d.Method("WearFacialHear", &CharacterCustomiser::WearFacialHear);
    d.Method("RandomiseMe", &CharacterCustomiser::RandomiseMe);
    d.Method("LoadCostume", &CharacterCustomiser::LoadCostume);
    d.Method("GetAnimations", &CharacterCustomiser::GetAnimations);
    d.Method("MakeAnimations", &CharacterCustomiser::MakeAnimations);
    d.Method("MakeMorviStore", &CharacterCustomiser::MakeMorviStore);
    d.Method("UnlockMorviItem", &CharacterCustomiser::UnlockMorviItem);
}

// Creates the record on first use, and ProgressManager holds it from then on; the pointer returned
// here owns nothing. It is null only when there is no ProgressManager, and the wear calls then
// still change the preview but store no number.
Costume* CharacterCustomiser::MyCostume() const {
    ProgressManager* pm = ProgressManager::Instance();
    if (!pm) return nullptr;
    if (!pm->myCostume) pm->myCostume = std::make_shared<Costume>();
    return pm->myCostume.get();
}

// ---- the lists and the ring ------------------------------------------------------------------

Transform* CharacterCustomiser::List(int k) const {
    // The path is fixed by the panel's hierarchy: first child, then its child k, then three first
    // children down. A level that lacks the expected child gives null, so rearranging the panel
    // makes the ring stay put instead of crashing. k must not be negative.
    const Transform* panel = transform();
    Transform* t = panel->childCount() > 0 ? panel->GetChild(0) : nullptr;
    t = t && t->childCount() > k ? t->GetChild(k) : nullptr;
    for (int i = 0; i < 3 && t; ++i) t = t->childCount() > 0 ? t->GetChild(0) : nullptr;
    return t;
}

// Null for a number outside the list, which MoveRing takes as leaving the ring where it is.
Transform* CharacterCustomiser::ListEntry(int k, int id) const {
    Transform* list = List(k);
    return list && id >= 0 && id < list->childCount() ? list->GetChild(id) : nullptr;
}

// One ring serves all the lists, so giving it a new parent also takes it off the previous entry.
// The zero local position then puts it on the new entry's origin, whatever offset it had before.
void CharacterCustomiser::MoveRing(Transform* entry) {
    RectTransform* ring = SelectedRing.get();
    if (!ring || !entry) return;
    ring->transform()->SetParent(entry, false);
    ring->transform()->SetLocalPosition(Vector3::zero);
}

// ---- dressing ---------------------------------------------------------------------------------

void CharacterCustomiser::PaintSlot(int slot, const std::vector<Ref<Image>>& swatches, int id, const char* what) {
    // With five swatches, 0 to 4 pass, while -1, 5 or an empty reference only logs. Nothing is
    // returned to say so, which is why the callers test the number again before storing it.
    if (id < 0 || id >= static_cast<int>(swatches.size()) || !swatches[static_cast<std::size_t>(id)]) {
        Debug::LogWarningF("customisation: no ", what, " swatch ", id, "; the preview keeps its ", what);
        return;
    }
    const Image* swatch = swatches[static_cast<std::size_t>(id)].get();
    if (SkinnedMeshRenderer* mesh = playerMesh.get()) {
        const std::vector<Material*> slots = mesh->materials();
        // The vector holds pointers, so setting a texture through this local copy reaches the
        // mesh's own material. A mesh with two materials takes slots 0 and 1; slots 2 and 3 are
        // skipped without a message.
        if (slot < static_cast<int>(slots.size())) slots[static_cast<std::size_t>(slot)]->SetMainTexture(swatch->mainTexture());
    }
}

void CharacterCustomiser::ChangeSkin(int id) {
    PaintSlot(kSkinSlot, Skins, id, "skin");
    // PaintSlot has already warned; this repeat keeps a bad number out of the costume and guards
    // the dereference below.
    if (id < 0 || id >= static_cast<int>(Skins.size()) || !Skins[static_cast<std::size_t>(id)]) return;
    Image* swatch = Skins[static_cast<std::size_t>(id)].get();
    if (Image* f = face.get()) {
        // The face picture is tinted with a single colour, the texture's pixel at (0, 0). A swatch
        // without a texture leaves the tint as it was.
        if (const std::shared_ptr<Texture2D> tex = swatch->mainTexture()) f->SetColor(tex->GetPixel(0, 0));
    }
    if (Costume* c = MyCostume()) c->skinId = id;
    MoveRing(swatch->transform());
}

void CharacterCustomiser::WearShirt(int id) {
    PaintSlot(kShirtSlot, Tops, id, "shirt");
    if (id < 0 || id >= static_cast<int>(Tops.size()) || !Tops[static_cast<std::size_t>(id)]) return;
    if (Costume* c = MyCostume()) c->shirtId = id;
    MoveRing(Tops[static_cast<std::size_t>(id)]->transform());
}

// Trousers and shoes take their textures from Tops as shirts do, so the ring cannot go to the
// swatch itself as in WearShirt. It goes to the entry with the same number in the garment's own
// list.
void CharacterCustomiser::WearPant(int id) {
    PaintSlot(kTrousersSlot, Tops, id, "trousers");
    if (id < 0 || id >= static_cast<int>(Tops.size())) return;
    if (Costume* c = MyCostume()) c->pantId = id;
    MoveRing(ListEntry(kTrousersList, id));
}

void CharacterCustomiser::WearShoes(int id) {
    PaintSlot(kShoesSlot, Tops, id, "shoes");
    if (id < 0 || id >= static_cast<int>(Tops.size())) return;
    if (Costume* c = MyCostume()) c->shoesId = id;
    MoveRing(ListEntry(kShoesList, id));
}

// The worn item goes at once from the point (taken off before it is destroyed at the end of
// the frame), so two wears in one frame never leave two items on the head.
void CharacterCustomiser::PutOn(Transform* list, int id, Transform* point, const char* what) {
    // This test comes before anything is taken off, so a bad number leaves the worn item in place.
    if (!list || id < 0 || id >= list->childCount()) {
        Debug::LogWarningF("customisation: the catalogue has no ", what, " ", id, "; nothing is put on");
        return;
    }
    if (point) {
        // The loop ends because detaching lowers childCount at once; with Destroy alone the child
        // would still be counted and the loop would not finish.
        while (point->childCount() > 0) {
            GameObject* worn = point->GetChild(0)->gameObject();
            worn->transform()->SetParent(nullptr, false);
            worn->SetActive(false);
            Object::Destroy(worn);
        }
        const Transform* item = list->GetChild(id);
        GameObject* copy = Object::Instantiate(item->gameObject(), point);
        // The item's offset within the catalogue becomes its offset from the head point, so an
        // item is fitted by placing it in the catalogue.
        copy->transform()->SetLocalPosition(item->localPosition());
        copy->transform()->SetLocalEulerAngles(item->localEulerAngles());
        copy->SetActive(true);
    }
}

// The three head items: where the catalogue lists them, where they sit on the head, the
// costume member they set and the list whose entry takes the ring; by store grid.
struct CharacterCustomiser::HeadItem {
    // Pointers to members, so the table can be static and hold no object; WearHeadItem applies
    // them to the current catalogue, customiser and costume.
    Ref<Transform> VrelTemplate::*list;
    Ref<Transform> CharacterCustomiser::*point;
    std::int32_t Costume::*member;
    int listPlace;
    const char* what;
};

// Rows are indexed by the store grid constants, so their order must follow them: grid 1 picks the
// glasses row and sets eyewearId.
const CharacterCustomiser::HeadItem CharacterCustomiser::kHeadItems[3] = {
    {&VrelTemplate::HeadWears, &CharacterCustomiser::vrelHead, &Costume::hatId, kHatsList, "hat"},
    {&VrelTemplate::Glasses, &CharacterCustomiser::vrelGlasses, &Costume::eyewearId, kGlassesList, "glasses"},
    {&VrelTemplate::Moustaches, &CharacterCustomiser::vrelMoustaches, &Costume::facialHair, kFacialHairList,
     "facial hair"},
};

void CharacterCustomiser::WearHeadItem(int grid, int id) {
    // grid is not range-checked; it must be 0 to 2, as the three wrappers below pass.
    const HeadItem& row = kHeadItems[grid];
    // Locked items stay wearable: the key is read and nothing is done with it.
    (void)PlayerPrefs::GetInt(UnlockKey(grid, id), 0);
    const VrelTemplate* catalogue = vrelTemplate.get();
    Transform* list = catalogue ? (catalogue->*row.list).get() : nullptr;
    // Called with no point, PutOn only logs its warning; returning here keeps the number out of
    // the costume and the ring still.
    if (!list || id < 0 || id >= list->childCount()) return PutOn(list, id, nullptr, row.what);
    PutOn(list, id, (this->*row.point).get(), row.what);
    if (Costume* c = MyCostume()) c->*row.member = id;
    MoveRing(ListEntry(row.listPlace, id));
}

void CharacterCustomiser::WearHat(int id) { WearHeadItem(kHatsGrid, id); }
void CharacterCustomiser::WearGlasses(int id) { WearHeadItem(kGlassesGrid, id); }
void CharacterCustomiser::WearFacialHear(int id) { WearHeadItem(kFacialHairGrid, id); }

// ---- randomising and loading -----------------------------------------------------------------

void CharacterCustomiser::RandomiseMe() {
    // An empty hats panel is taken to mean that the store has not been built. It is built first
    // because the hat and glasses bounds are counted from the panels.
    if (Count(HatsPanel.get()) == 0) MakeMorviStore();
    const VrelTemplate* catalogue = vrelTemplate.get();
    // A bound of 0 (an empty list) draws nothing: Range(0, 0) would hand back 0 for an entry
    // that does not exist.
    auto draw = [](int bound) { return bound > 0 ? Random::Range(0, bound) : -1; };
    const int hat = draw(Count(HatsPanel.get()));
    if (hat >= 0) WearHat(hat);
    const int glasses = draw(Count(GlassesPanel.get()));
    if (glasses >= 0) WearGlasses(glasses);
    const int hair = draw(Count(catalogue ? catalogue->Moustaches.get() : nullptr));
    if (hair >= 0) WearFacialHear(hair);
    const int skin = draw(static_cast<int>(Skins.size()));
    if (skin >= 0) ChangeSkin(skin);
    const int tops = static_cast<int>(Tops.size());
    // Leaving here also keeps Range(0, 0) from being drawn for the clothes; the head items and
    // skin chosen above stay on.
    if (tops <= 0) return;
    WearShirt(Random::Range(0, tops));
    WearPant(Random::Range(0, tops));
    WearShoes(Random::Range(0, tops));
}

void CharacterCustomiser::LoadCostume() {
    const Costume* mine = MyCostume();
    // A copy, so the numbers stay fixed while the calls below write to the shared record; without
    // ProgressManager the defaults are worn. The ring ends on the last entry that accepts it,
    // facial hair if that number is valid.
    const Costume c = mine ? *mine : Costume{};
    ChangeSkin(c.skinId);
    WearShirt(c.shirtId);
    WearPant(c.pantId);
    WearShoes(c.shoesId);
    WearHat(c.hatId);
    WearGlasses(c.eyewearId);
    WearFacialHear(c.facialHair);
}

// ---- the costume file -------------------------------------------------------------------------

std::vector<std::uint8_t> CharacterCustomiser::CostumeFileBytes(const Costume& c) {
    // Only builds the bytes and touches no disk; an empty result means the writer failed.
    return NrbfWriter::Write(MorviSave{c}.ToObject());
}

std::optional<Costume> CharacterCustomiser::ParseCostumeFile(std::span<const std::uint8_t> bytes, std::string* why) {
    // The checks run from coarse to fine and the first to fail gives the reason: decoding,
    // leftover bytes, the record's shape, then the conversion itself.
    NrbfReader::Result r = NrbfReader::Decode(bytes);
    std::string reason;
    std::optional<Costume> out;
    if (!r.object) {
        reason = r.error;
    } else if (r.staleBytes > 0) {
        // Every costume file has the same length: anything after the end is not ours.
        reason = std::to_string(r.staleBytes) + " bytes after the record's end";
    } else if (auto diff = MorviSave::Shape().ShapeDifference(*r.object)) {
        reason = *diff;
    } else if (auto save = MorviSave::FromObject(*r.object)) {
        out = save->myCostume;
    } else {
        reason = "not a MorviSave record";
    }
    // Written on success too, as an empty string, so the text means something only when no costume
    // is returned.
    if (why) *why = reason;
    return out;
}

Costume CharacterCustomiser::ClampedToCatalogue(const Costume& c) const {
    const VrelTemplate* catalogue = vrelTemplate.get();
    if (!catalogue) return c;
    auto clampTo = [](std::int32_t id, int count) {
        // With four items, 7 becomes 3 and -2 becomes 0. An empty list is handled apart because
        // std::clamp is undefined when the upper bound, here -1, lies below the lower one.
        return count > 0 ? std::clamp<std::int32_t>(id, 0, count - 1) : 0;
    };
    Costume k = c;
    k.hatId = clampTo(c.hatId, Count(catalogue->HeadWears.get()));
    k.eyewearId = clampTo(c.eyewearId, Count(catalogue->Glasses.get()));
    k.facialHair = clampTo(c.facialHair, Count(catalogue->Moustaches.get()));
    k.beardId = clampTo(c.beardId, Count(catalogue->Beards.get()));
    k.skinId = clampTo(c.skinId, static_cast<int>(catalogue->skins.size()));
    // One clothes list bounds shirt, trousers and shoes alike.
    const int clothes = static_cast<int>(catalogue->clothes.size());
    k.shirtId = clampTo(c.shirtId, clothes);
    k.pantId = clampTo(c.pantId, clothes);
    k.shoesId = clampTo(c.shoesId, clothes);
    return k;
}

// Reads the costume file into the shared record. A missing file is normal and only logged; an
// unusable one is set aside and the record stays unchanged.
void CharacterCustomiser::GetAnimations() {
    const auto path = DataFile::Path(kCostumeFile);
    if (path.empty()) return;
    DataFile::Loaded loaded = DataFile::Load(path);
    if (loaded.status == DataFile::Loaded::Status::Missing) {
        Debug::Log("No animations found");
        return;
    }
    std::string why = loaded.why;
    std::optional<Costume> read;
    // The loader's reason is replaced only when there are bytes to parse, so the message below
    // names the stage that failed.
    if (loaded) read = ParseCostumeFile(loaded.bytes, &why);
    if (!read) {
        // Kept aside for a look, not written over; the next close of the panel writes anew.
        const auto aside = DataFile::SetAside(path);
        Debug::LogErrorF("customisation: ", path.filename().string(), " holds no costume (", why, "); ",
                         aside ? "kept as " + aside->filename().string() : std::string("left in place"),
                         ", the costume stays as it was");
        return;
    }
    const Costume kept = ClampedToCatalogue(*read);
    if (!(kept == *read)) Debug::LogWarning("customisation: the costume file names items the catalogue lacks; wearing the nearest ones");
    if (Costume* mine = MyCostume()) *mine = kept;  // in place: the local avatar shares it
}

void CharacterCustomiser::MakeAnimations() {
    const auto path = DataFile::Path(kCostumeFile);
    if (path.empty()) return;
    const Costume* mine = MyCostume();
    if (!mine) {
        Debug::LogError("customisation: no cross-scene state, so no costume to write");
        return;
    }
    std::error_code ec;
    // With the error code, exists reports a failed check as false instead of throwing; the answer
    // affects only this log line.
    Debug::Log(std::filesystem::exists(path, ec) ? "Exists" : "made a new one");
    const std::vector<std::uint8_t> bytes = CostumeFileBytes(*mine);
    // Stopping here keeps an empty result from being written over a good file.
    if (bytes.empty()) return;  // logged by the writer
    DataFile::Write(path, bytes);  // logs its own failure; the old file then stays whole
}
