#pragma once

// A level-design helper for the trees, left in the scenes: it does nothing in the game.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"

class RunInEditor final : public Behaviour {
public:
    Ref<Transform> trees;

    void FixTrees() {}

    static void Declare(Declarations<RunInEditor>& d) { d.Method("FixTrees", &RunInEditor::FixTrees); }
};
