#include "engine/ui/Canvas.h"

#include <atomic>
#include <cmath>

#include "engine/anim/PropertyTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/RectTransform.h"

namespace {
std::atomic<std::uint64_t> gCanvasesMade{0};
}  // namespace

Canvas::Made::Made() { gCanvasesMade.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t Canvas::made() { return gCanvasesMade.load(std::memory_order_relaxed); }

RectTransform* Canvas::rectTransform() const {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform()->parent();
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    const std::uint64_t hierarchy = Transform::hierarchyChanges();
    const std::uint64_t canvases = made();
    // A canvas removed reads null here; one added nearer the top was made after the lookup.
    if (Canvas* root = keptRoot_.root.get();
        root && keptRoot_.hierarchy == hierarchy && keptRoot_.canvases == canvases) {
        return root;
    }
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    }
    keptRoot_.root = root;
    keptRoot_.hierarchy = hierarchy;
    keptRoot_.canvases = canvases;
    return root;
}

float Canvas::effectiveScale() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1.f;
    if (root->uiScaleMode == ScaleMode::ConstantPixelSize) {
        return root->scaleFactor > 0.f ? root->scaleFactor : 1.f;
    }
    const Vector2 screen = CanvasRegistry::ScreenSize();
    const Vector2 ref = root->referenceResolution;
    if (ref.x <= 0.f || ref.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    // Blend in log space so that matching halfway between a doubled width and a halved
    // height gives 1, not 1.25.
    const float logW = std::log2(screen.x / ref.x);
    const float logH = std::log2(screen.y / ref.y);
    const float match = Mathf::Clamp01(root->matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * match);
}

const Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::WorldSpace) return nullptr;
    if (const Camera* cam = root->worldCamera.get()) return cam;
    return Camera::main();
}

bool Canvas::UpdateRootRect() {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return false;
    const Vector2 screen = CanvasRegistry::ScreenSize();
    const float scale = effectiveScale();
    rectTransform()->DriveAsScreenRoot(screen * 0.5f, screen / scale, scale);
    return true;
}

// A nested canvas cuts its branch out of its root's drawing while it is disabled, so one
// added switched off, or removed while off, changes what the root draws too.
void Canvas::Awake() {
    rectTransform();
    CanvasRegistry::Get().MarkDrawChanged();
}

void Canvas::OnDestroy() { CanvasRegistry::Get().MarkDrawChanged(); }

void Canvas::OnEnable() {
    CanvasRegistry::Get().Add(this);
    // The systems that touch and draw canvases join the frame loop with the first one.
    EventSystem::current();
    UIRenderer::Get();
}

void Canvas::OnDisable() { CanvasRegistry::Get().Remove(this); }

void Canvas::Declare(Declarations<Canvas>& d) {
    d.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
    d.Property("sortingOrder", &Canvas::sortingOrder);
}
