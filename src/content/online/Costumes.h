#pragma once

// The costume catalogue every body is dressed from: hats, glasses, facial hair and beards
// as item models under four parents (id 0 of each is "none"), each with its store picture,
// and the skin and cloth textures by id. One catalogue object stands in each scene that
// dresses people; the player template and the customisation panel find it there.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shared/MatchCatalogue.h"

class GameObject;
class Texture2D;
class VrelTemplate;

namespace Costumes {

inline constexpr const char* kCatalogueName = "Vrel Template";

// Entries of each list. The room server's limits (MatchCatalogue) are at least these, so a
// costume the store can make always passes; the rig clamps anything beyond.
inline constexpr int kHats = 8;
inline constexpr int kGlasses = 5;
inline constexpr int kMoustaches = 6;
inline constexpr int kBeards = 3;
inline constexpr int kSkins = 5;
inline constexpr int kClothes = 12;
static_assert(kHats <= MatchCatalogue::kCostumeCounts[0] && kGlasses <= MatchCatalogue::kCostumeCounts[1] &&
              kMoustaches <= MatchCatalogue::kCostumeCounts[2] && kBeards <= MatchCatalogue::kCostumeCounts[3] &&
              kSkins <= MatchCatalogue::kCostumeCounts[4] && kClothes <= MatchCatalogue::kCostumeCounts[5] &&
              kClothes <= MatchCatalogue::kCostumeCounts[6] && kClothes <= MatchCatalogue::kCostumeCounts[7]);

// Names of the entries, by id (shown by the store; the item models carry them too).
extern const std::array<const char*, kHats> kHatNames;
extern const std::array<const char*, kGlasses> kGlassesNames;
extern const std::array<const char*, kMoustaches> kMoustacheNames;
extern const std::array<const char*, kBeards> kBeardNames;
extern const std::array<const char*, kSkins> kSkinNames;
extern const std::array<const char*, kClothes> kClothNames;

// The textures, drawn once and shared (never changed after).
const std::vector<std::shared_ptr<Texture2D>>& SkinTextures();
const std::vector<std::shared_ptr<Texture2D>>& ClothTextures();

// A new catalogue object (switched on; its item models are off).
GameObject* Build();
// The current scene's catalogue, built there on first use.
VrelTemplate* SceneCatalogue();

// Draws a store picture of an item model: its parts seen from the front on a plate.
std::shared_ptr<Texture2D> DrawPicture(GameObject* item);

}  // namespace Costumes
