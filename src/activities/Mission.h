#pragma once

// A mission giver of the story: how far its dialogue has got.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Animator;

class Mission final : public Behaviour {
public:
    int currDlg = 0;
    Ref<Animator> TalkerAnim;  // the giver's animator: "Talk1".."Talk4" and "Idle"
};
