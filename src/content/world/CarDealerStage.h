#pragma once

// The car showroom in the city's east: a glass-fronted hall off the street with a turntable
// stage, a salesman, and the drive-in zone at the door; the offer panel ("SELL FOR: ", sell
// and keep buttons) hangs on the HUD.

class CarDealer;
class UIManager;

namespace CarDealerStage {

// Builds the showroom into the scene being built and its offer panel onto `hud`'s canvas.
CarDealer* Build(UIManager* hud);

}  // namespace CarDealerStage
