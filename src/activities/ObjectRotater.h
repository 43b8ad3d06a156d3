#pragma once

// Keeps a set of props turning about their own axes (fans, signs, windmill sails, the
// Ferris wheel), each at its own rate.

#include <vector>

#include "activities/Spinner.h"
#include "engine/core/Behaviour.h"

class ObjectRotater final : public Behaviour {
public:
    std::vector<Spinner> objectsToRotate;

protected:
    void Update() override;
};
