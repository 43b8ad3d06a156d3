#pragma once

// Scenes for looking at the shops in the world (`korvath --scene NAME --screenshot F
// --frames N`); each loads the world and stages its visit once it stands:
//   "Gun Shop Preview"    the player at the counter facing the rack, two guns already bought
//                         (their labels read "SOLD")
//   "Car Dealer Preview"  the player drives a car into the showroom; the salesman's offer
//                         comes up 8 s later (use --frames 1100 or more)
//   "Garage Preview"      a car parked in the middle garage, seen from the plaza
//   "Lock-up Preview"     the player in front of a lock-up for sale, looking at its board

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"

namespace ShopPreview {

inline constexpr int kGunShopIndex = 136;
inline constexpr int kCarDealerIndex = 137;
inline constexpr int kGarageIndex = 148;
inline constexpr int kLockUpIndex = 149;
inline constexpr const char* kGunShopName = "Gun Shop Preview";
inline constexpr const char* kCarDealerName = "Car Dealer Preview";
inline constexpr const char* kGarageName = "Garage Preview";
inline constexpr const char* kLockUpName = "Lock-up Preview";

void Register();

}  // namespace ShopPreview

// Stages one of the previews above; kept across the world's load.
class ShopStager final : public Behaviour {
public:
    enum class Mode { GunShop, CarDealer, Garage, LockUp };
    Mode mode = Mode::GunShop;
    float settle = 3.f;  // seconds the world runs first
    bool staged = false;

    static void Declare(Declarations<ShopStager>&) {}

protected:
    void Update() override;

private:
    void Stage();
    float waited_ = 0.f;
};
