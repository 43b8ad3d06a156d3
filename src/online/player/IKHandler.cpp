/*
 * Takes the animator at start and logs a line on each IK call, leaving the pose alone.
 */
#include "online/player/IKHandler.h"

#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"

void IKHandler::Start() { anim = GetComponent<Animator>(); }

void IKHandler::OnAnimatorIK(int /*layer*/) { Debug::Log("ik"); }

void IKHandler::Declare(Declarations<IKHandler>& d) { d.Method("OnAnimatorIK", &IKHandler::OnAnimatorIK); }
