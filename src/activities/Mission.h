#pragma once

// A mission giver of the story: how far its dialogue has got.

#include "engine/core/Behaviour.h"

class Mission final : public Behaviour {
public:
    int currDlg = 0;
};
