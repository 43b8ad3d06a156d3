#include "population/PoliceTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "population/ManAI.h"

void PoliceTrigger::Awake() { FindMan(); }

// A template may build the trigger before it gives the person its ManAI; by the first frame
// the person is whole.
void PoliceTrigger::Start() {
    if (!man) FindMan();
}

void PoliceTrigger::FindMan() {
    const Transform* parent = transform()->parent();
    man = parent ? parent->gameObject()->GetComponent<ManAI>() : nullptr;
}

// Only the player's body counts; props, cars and other people pass through unnoticed.
void PoliceTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (ManAI* m = man.get()) m->StartHitting();
}

void PoliceTrigger::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (ManAI* m = man.get()) m->StopHitting();
}
