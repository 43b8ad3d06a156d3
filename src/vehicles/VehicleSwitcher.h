#pragma once

// Marks a vehicle the demo tools may switch between; it carries nothing and does nothing.

#include "engine/core/Behaviour.h"

class VehicleSwitcher final : public Behaviour {};
