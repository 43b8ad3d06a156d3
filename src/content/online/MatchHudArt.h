#pragma once

// The match HUD's own button icons, drawn from shapes (white, tinted by the image colour)
// and made once per engine context.

#include <memory>
#include <vector>

class Sprite;

namespace MatchHudArt {
std::shared_ptr<Sprite> Crouch();   // a crouching figure
std::shared_ptr<Sprite> Prone();    // a figure lying flat
std::shared_ptr<Sprite> Reload();   // two curved arrows
std::shared_ptr<Sprite> Speak();    // a megaphone
std::shared_ptr<Sprite> Dance();    // a pair of notes
std::shared_ptr<Sprite> Chat();     // a speech bubble with three dots
std::shared_ptr<Sprite> MapIcon();  // a folded map
std::shared_ptr<Sprite> Pause();    // two bars
std::shared_ptr<Sprite> Skull();    // the kill badge and feed mark
std::shared_ptr<Sprite> Arrow();    // the attacker arrow's wedge, point up
std::shared_ptr<Sprite> DashedRing();  // the layout editor's mark round a movable control
std::shared_ptr<Sprite> Thumb();       // a thumb up; turned over it is a thumb down
// The result row's back: white fading to the right with a bright left edge, for tinting.
std::shared_ptr<Sprite> ResultRow();
// The kill badges in full colour, by badge id: 0 first blood, 1 head shot, 2 revenge,
// 3 double kill, 4 triple kill, 5 the streak of 4-5, 6 the streak of 6 and more, 7 the
// streak badge with an empty middle for its number. Painted afresh on each call.
std::vector<std::shared_ptr<Sprite>> KillBadges();
}  // namespace MatchHudArt
