#pragma once

// Fades and locks a whole branch of the UI: its alpha multiplies every graphic below it, and
// it can make the branch non-interactable or let touches pass through. A branch whose alpha
// comes to 0 takes no touches at all (the HUD is hidden that way during cut scenes).
// Nested groups combine (alphas multiply, the flags must all allow) unless a group ignores
// its parents.

#include "engine/core/Behaviour.h"

class GameObject;

class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups above and on `go` allow together.
    struct Effect {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Combined(const GameObject* go);

    // "alpha", "interactable", "blocksRaycasts", "enabled".
    static void Declare(Declarations<CanvasGroup>& d);

protected:
    // The canvas's kept draw lists are walked again.
    void OnEnable() override;
    void OnDisable() override;
};
