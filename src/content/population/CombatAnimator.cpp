/*
 * Start picks the graph and shows or hides the weapons once, then Update feeds movement speed to
 * the animator each frame.
 */
#include "content/population/CombatAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "population/ManAI.h"

void CombatAnimator::Declare(Declarations<CombatAnimator>&) {}

void CombatAnimator::Start() {
    const ManAI* man = GetComponent<ManAI>();
    const bool gun = man && man->IsShooter;
    Animator* anim = GetComponent<Animator>();
    const std::shared_ptr<AnimatorController>& graph = gun ? armed : unarmed;
    if (anim && graph) anim->SetRuntimeAnimatorController(graph);
    if (GameObject* b = baton.get()) b->SetActive(!gun);
    if (showsGun && man) {
        if (GameObject* p = man->pistol.get()) p->SetActive(gun);
    }
}

void CombatAnimator::Update() {
    Animator* anim = GetComponent<Animator>();
    // Does nothing while the animator is absent or off.
    if (!anim || !anim->isActiveAndEnabled()) return;
    const NavMeshAgent* agent = GetComponent<NavMeshAgent>();
    // A missing or disabled agent counts as standing still.
    const float speed = agent && agent->isActiveAndEnabled() ? agent->velocity().magnitude() : 0.f;
    anim->SetFloat("Speed", speed, speedDamping, Time::deltaTime());
    // Matches stride to ground speed: 6.5 m/s gives 1, while 3.25 gives 0.5 and is raised to 0.7.
    // Unlike Speed, this is not damped.
    anim->SetFloat(kPace, Mathf::Clamp(speed / kRunClipSpeed, kSlowestPace, kFastestPace));
}
