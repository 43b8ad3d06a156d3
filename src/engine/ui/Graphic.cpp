/*
 * Holds a graphic's colour and tint fade, and keeps its rectangle and root canvas at hand. Colour
 * changes and new fades go through BumpVersion, which raises the version and notifies the root
 * canvas. No step advances a fade: tint() works it out from the clock whenever it is asked.
 */
#include "engine/ui/Graphic.h"

#include <atomic>

#include "engine/anim/PropertyTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Time.h"
#include "engine/math/SameBits.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/KeptMeshVersions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

RectTransform* Graphic::rectTransform() const {
    // A live Ref is the component it was found as; the object check keeps a moved one honest.
    if (RectTransform* rt = kept_.rect.get(); rt && rt->gameObject() == gameObject()) return rt;
    auto* rt = GetComponent<RectTransform>();
    // Adding the missing rectangle here means even a const call may change the object.
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    kept_.rect = rt;
    return rt;
}

Canvas* Graphic::rootCanvasKept() const {
    // Both counters are read before the lookup, so a change made during it leaves the kept result
    // outdated and the next call looks again. A null root is never reused: outside a canvas, each
    // call searches afresh.
    const std::uint64_t hierarchy = Transform::hierarchyChanges();
    const std::uint64_t canvases = Canvas::made();
    // A canvas removed reads null here; one added nearer the top was made after the lookup.
    if (Canvas* root = kept_.root.get(); root && kept_.hierarchy == hierarchy && kept_.canvases == canvases) {
        return root;
    }
    Canvas* c = canvas();
    Canvas* root = c ? c->rootCanvas() : nullptr;
    kept_.root = root;
    kept_.hierarchy = hierarchy;
    kept_.canvases = canvases;
    return root;
}

void Graphic::NoteDrawChange() const {
    if (Canvas* root = rootCanvasKept()) root->NoteDrawInput();
}

Canvas* Graphic::canvas() const { return rectTransform()->canvas(); }

void Graphic::Awake() { rectTransform(); }

void Graphic::OnEnable() { CanvasRegistry::Get().MarkDrawChanged(); }

void Graphic::OnDisable() { CanvasRegistry::Get().MarkDrawChanged(); }

std::uint64_t NewKeptMeshVersion() {
    static std::atomic<std::uint64_t> versions{0};
    // Counting starts at 1, as 0 is kept for "cannot tell"; the atomic stops two threads from
    // getting the same number.
    return ++versions;
}

float Graphic::Now(bool unscaled) const {
    return unscaled ? Time::unscaledTime() : Time::time();
}

void Graphic::SetColor(Color c) {
    if (SameBits(c, color_)) return;
    color_ = c;
    BumpVersion();
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    BumpVersion();  // a fade of no length sets the tint at once
    // Read before the fade fields are overwritten, so a fade that interrupts another starts from
    // the tint on screen. Alpha going from 1 to 0, cut off halfway, continues from 0.5.
    const Color from = tint();
    if (!useAlpha) target.a = from.a;
    tintFrom_ = from;
    tintTo_ = target;
    tintUnscaled_ = ignoreTimeScale;
    tintStart_ = Now(ignoreTimeScale);
    tintDuration_ = duration;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The other channels are held at their present values, so a colour fade still running stops
    // where it is.
    Color target = tint();
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Color Graphic::tint() const {
    // No length means the target applies at once, and the division below never sees zero.
    if (tintDuration_ <= 0.f) return tintTo_;
    // The clock must be the one tintStart_ was read from. Started at 2.0 with length 0.5, a fade
    // gives t = 0.5 at 2.25.
    const float t = (Now(tintUnscaled_) - tintStart_) / tintDuration_;
    return Color::Lerp(tintFrom_, tintTo_, t);
}

Color Graphic::drawColor() const { return color_ * tint(); }

const std::shared_ptr<Texture2D>& Graphic::mainTexture() const {
    // Static, because callers receive a reference that must outlive the call.
    static const std::shared_ptr<Texture2D> none;
    return none;
}

void Graphic::PopulateMesh(UIMesh& mesh) const {
    mesh.AddRect(rectTransform()->rect(), Rect(0, 0, 1, 1), drawColor());
}

void Graphic::Declare(Declarations<Graphic>& d) {
    // Animation writes through SetColor, so a curve raises the version like any other change.
    d.Property("color", &Graphic::color, &Graphic::SetColor);
    d.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
}
