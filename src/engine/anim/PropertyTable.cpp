#include "engine/anim/PropertyTable.h"

#include "engine/core/Transform.h"

void AnimatedProperties<GameObject>::Register(PropertyTable<GameObject>& p) {
    // Switching a panel on or off: the object's own active flag.
    p.Add<bool>(
        "active", [](const GameObject& go) { return go.activeSelf(); },
        [](GameObject& go, bool on) {
            if (go.activeSelf() != on) go.SetActive(on);
        });
}

void AnimatedProperties<Transform>::Register(PropertyTable<Transform>& p) {
    // Each setter only runs when the value changed, so a still pose leaves version() alone.
    p.Add<Vector3>(
        "localPosition", [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) {
            if (t.localPosition() != v) t.SetLocalPosition(v);
        });
    p.AddEulerAngles(
        "localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, Vector3 v) {
            const Quaternion q = Quaternion::Euler(v);
            if (t.localRotation() != q) t.SetLocalRotation(q);
        });
    p.Add<Vector3>(
        "localScale", [](const Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) {
            if (t.localScale() != v) t.SetLocalScale(v);
        });
}
