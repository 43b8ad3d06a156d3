#pragma once

// What a wrecked car gives off, on the effects manager's shared "Smoke Fire" system that a
// damaged car copies under its bonnet: thick grey smoke rising and spreading (its own
// particles), and as its first child the flames ("Flames", off until the car burns): licking
// orange tongues, a few embers and a flickering light on the road round the car.

class ParticleSystem;

namespace CarFireLooks {

void DressSmokeFire(ParticleSystem& smoke);

}  // namespace CarFireLooks
