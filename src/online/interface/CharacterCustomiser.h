#pragma once

// The customisation panel of the online menu: dresses the preview character (skin, shirt,
// trousers and shoes on its four materials; hat, glasses and facial hair on its head) in the
// cross-scene costume, keeps that costume in the costume file between runs, builds the
// clothing store's three grids from the catalogue and hands out the prize chest's items.
//
// Sources: CharacterCustomiser.cpp (dressing, the lists, randomising, the costume file),
// CharacterCustomiserStore.cpp (the store's grids and the prize).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "shared/Costume.h"

class AudioClip;
class GameObject;
class Image;
class RectTransform;
class SkinnedMeshRenderer;
class Text;
class Transform;
class VrelTemplate;

class CharacterCustomiser final : public Behaviour {
public:
    // The catalogue; once the store is built, the store's own copy of it (lifted 100 m).
    Ref<VrelTemplate> vrelTemplate;
    // Where the worn hat, glasses and facial hair sit on the preview character's head.
    Ref<Transform> vrelHead, vrelGlasses, vrelMoustaches;
    Ref<RectTransform> SelectedRing;  // marks the last chosen swatch or item
    // The store's grids; their children are the item buttons in item order.
    Ref<Transform> HatsPanel, GlassesPanel, FacialHairPanel;
    std::vector<Ref<Image>> Tops;   // cloth swatches: swatch id's texture dresses shirt, trousers and shoes
    std::vector<Ref<Image>> Skins;  // skin swatches
    Ref<Image> face;                // tinted with the chosen skin's colour
    Ref<SkinnedMeshRenderer> playerMesh;  // materials: 0 skin, 1 shirt, 2 trousers, 3 shoes

    // ---- the store and the chest ----
    Ref<GameObject> lockSprite;       // copied onto a locked item's button
    std::shared_ptr<AudioClip> omg;   // played when a prize is shown
    int loopC = 0;                    // the item being added while a grid is built
    Ref<Image> prizeImage;            // the prize's picture; its parent's parent is the prize panel
    Ref<Text> prizeName;

    // Places of the lists under this object: child 0, then child k, then three times
    // child 0; entry id is child id of that.
    static constexpr int kTrousersList = 4, kShoesList = 5, kGlassesList = 7, kHatsList = 8, kFacialHairList = 9;
    static constexpr const char* kCostumeFile = "/Animation.anm";

    void ChangeSkin(int id);
    void WearShirt(int id);
    void WearPant(int id);
    void WearShoes(int id);
    void WearHat(int id);
    void WearGlasses(int id);
    void WearFacialHear(int id);
    // A random outfit; builds the store first when its hats grid is empty.
    void RandomiseMe();
    // Dresses the preview in the cross-scene costume: skin, shirt, trousers, shoes, hat,
    // glasses, facial hair.
    void LoadCostume();
    // Reads the costume file into the cross-scene costume. A missing file leaves it as it
    // is; a damaged one is set aside (renamed) and leaves it as it is too.
    void GetAnimations();
    // Writes the cross-scene costume to the costume file, the whole file anew, atomically.
    void MakeAnimations();

    // ---- the store (CharacterCustomiserStore.cpp) ----
    void MakeMorviStore();
    // Draws a random head item (never item 0) and grants it: the lock goes, the key is set,
    // the prize panel shows its picture and name with the sound.
    void UnlockMorviItem();
    // The unlock key of item `n` of grid 0 hats, 1 glasses, 2 facial hair ("hw1", "ew3", ...).
    static std::string UnlockKey(int grid, int n);

    // The list container at place k (see kTrousersList ...), or null when the panel lacks it.
    Transform* List(int k) const;

    // The costume file's bytes for `c`, as MakeAnimations writes them.
    static std::vector<std::uint8_t> CostumeFileBytes(const Costume& c);
    // The costume a file holds, or nullopt (and why) when the strict reader refuses it:
    // cut short, another class or member, another type, or bytes after its end.
    static std::optional<Costume> ParseCostumeFile(std::span<const std::uint8_t> bytes, std::string* why = nullptr);

    static void Declare(Declarations<CharacterCustomiser>& d);

private:
    struct HeadItem;
    static const HeadItem kHeadItems[3];
    void WearHeadItem(int grid, int id);
    Costume* MyCostume() const;
    void MoveRing(Transform* entry);
    Transform* ListEntry(int k, int id) const;
    // Puts a copy of child `id` of `list` under `point`, taking off what was worn there.
    void PutOn(Transform* list, int id, Transform* point, const char* what);
    void PaintSlot(int slot, const std::vector<Ref<Image>>& swatches, int id, const char* what);
    // Ids read from the file, clamped into the catalogue.
    Costume ClampedToCatalogue(const Costume& c) const;
    void BuildGrid(Transform* grid, const std::vector<Ref<class MorviItem>>& items, int gridIndex,
                   const char* wearMethod);
};
