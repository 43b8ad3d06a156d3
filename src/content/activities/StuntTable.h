#pragma once

// The stunt scorer's rates and named flips: one StuntManager for a scene with drivable cars.
// Tuned so a good jump with a flip pays tens to a few hundred Vrel Bucks (a tenth of the
// score), a drift round the park's square some tens, and a few seconds of stunts a good part
// of a nitro tank.

class StuntManager;

namespace StuntTable {

// Creates "Stunt Manager" in the scene being built; its rates reach every car from creation.
StuntManager* Build();

}  // namespace StuntTable
