#pragma once

// A prop the player uses by shooting or slapping it (its collider is tagged "Act") or with
// the HUD's interact button: a music box that sings one of its voices, a light switch that
// toggles what it wires, or the lever that starts the zombie mode. The first of `Music`,
// `switchLight` and `zombieSwitch` that is set decides the kind; none set, it does nothing.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class AudioClip;
class GameObject;

class Interactable final : public Behaviour {
public:
    std::vector<std::shared_ptr<AudioClip>> voices;
    bool Music = true;          // sings a random voice, with music notes at the point used
    bool switchLight = false;   // shows or hides `thingToSwitch`, with the first voice as its click
    bool zombieSwitch = false;  // pulls the handle `thingToSwitch` down and starts the zombie mode
    Ref<GameObject> thingToSwitch;

    // Uses the prop; `pos` is where the notes of a music box appear.
    void Interact(Vector3 pos);

    // Shots and slaps at "Act" colliders reach the Interactable on the collider's object.
    static void RegisterHitRoutes();
    static void Declare(Declarations<Interactable>& d);  // "Interact"

protected:
    void Awake() override;
};
