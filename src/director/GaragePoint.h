#pragma once

// A marker inside a garage: where the parked car stands. It carries nothing and does nothing;
// content and tools find garages' spots by it.

#include "engine/core/Component.h"

class GaragePoint final : public Component {};
