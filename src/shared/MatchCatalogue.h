#pragma once

// Sizes of the match's lists that ids on the wire index: the guns, the clothing catalogue,
// the voice-line words, and the hardest single hit anything in a match can deal. The room
// server refuses a player call whose id falls outside its list or whose damage is more than
// a hit can be, so the content that builds each list keeps to these counts.

#include <array>
#include <cstdint>

namespace MatchCatalogue {
constexpr std::int32_t kGunCount = 15;   // gun ids 0..14: 0 the slap, 2 and 14 thrown
constexpr bool IsThrown(std::int32_t gunId) { return gunId == 2 || gunId == 14; }  // the grenades
constexpr std::int32_t kTeamCount = 2;   // team ids 1 and 2
constexpr std::int32_t kDanceCount = 2;  // dance ids 1 (the dance button) and 2 (the boogie bomb)

// Entries of each costume list, in the order a costume carries its ids: hats, eyewear,
// facial hair, beards, skins, shirts, trousers, shoes.
constexpr std::array<std::int32_t, 8> kCostumeCounts = {16, 8, 8, 8, 8, 16, 16, 16};

// Words of the voice-line maker; a quote is three of them.
constexpr std::int32_t kQuoteWords = 64;

// The hardest single hit: a sniper rifle's head shot (twice its 100 per ray). Explosions
// deal at most 130 and the other guns less.
constexpr std::int32_t kLargestHit = 200;

// The longest chat line and nickname a player call carries.
constexpr std::size_t kMaxChatLength = 128;
}  // namespace MatchCatalogue
