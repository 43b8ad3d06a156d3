/*
 * Waits out fadeTime, then fades the mark's vertex colours and destroys the object; a negative
 * fadeTime keeps the mark until fading is set elsewhere.
 */
#include "vehicles/TireMark.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"

void TireMark::Update() {
    const float dt = Time::deltaTime();
    if (!fading && fadeTime >= 0.f) {
        // A fade time of 0 starts fading on the first frame.
        fadeTime = std::max(0.f, fadeTime - dt);
        if (fadeTime == 0.f) fading = true;
        return;
    }
    if (!fading) return;
    // Falls by 1 per second, so an alpha of 1 lasts one second.
    alpha -= dt;
    for (Color& c : colors) c.a = std::max(0.f, c.a - dt);
    if (mesh && colors.size() == mesh->vertices().size()) mesh->SetColors(colors);
    if (alpha <= 0.f) Destroy(gameObject());
}
