#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/InterfaceCast.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

CanvasRegistry& CanvasRegistry::Get() { return Engine::Get().Service<CanvasRegistry>(); }

void CanvasRegistry::Add(Canvas* c) {
    Remove(c);
    MarkDrawChanged();
    canvases_.emplace_back(c);
    c->layoutDirty_ = true;
}

void CanvasRegistry::Remove(Canvas* c) {
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
    kept_.erase(c);
    MarkDrawChanged();
    MarkChanged(c->transform());  // a nested canvas changes what its root's tree holds
}

void CanvasRegistry::AddController(Behaviour* c) {
    RemoveController(c);  // marks the tree
    controllers_.emplace_back(c);
}

void CanvasRegistry::RemoveController(Behaviour* c) {
    std::erase_if(controllers_, [c](const Ref<Behaviour>& r) { return !r || r.get() == c; });
    MarkChanged(c->transform());
}

void CanvasRegistry::MarkChanged(const Transform* t) {
    changed_ = true;
    Canvas* top = nullptr;
    for (; t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) top = c;
    }
    if (top) {
        top->layoutDirty_ = true;
        top->NoteDrawInput();  // a rectangle's shape is drawn from too
    }
}

bool CanvasRegistry::RootsHold() const {
    const KeptRoots& k = keptRoots_;
    if (!k.valid || k.drawChanges != drawChanges_ || k.hierarchy != Transform::hierarchyChanges() ||
        k.canvases != Canvas::made()) {
        return false;
    }
    // While the counts stand, every canvas seen is alive and still listed.
    const Camera* cam = Camera::main();
    if (cam != k.camera || (cam && cam->transform()->version() != k.cameraPose)) return false;
    for (const KeptRoots::Seen& s : k.seen) {
        if (s.canvas->sortingOrder != s.sortingOrder || static_cast<int>(s.canvas->renderMode) != s.renderMode ||
            s.canvas->transform()->version() != s.pose) {
            return false;
        }
    }
    return true;
}

std::vector<Canvas*> CanvasRegistry::RootCanvases() const {
    if (RootsHold()) return keptRoots_.roots;
    // World-space canvases at the same order draw far to near, so nearer name tags cover
    // farther ones. Each root's distance is worked out once, before the sort, rather than in
    // every comparison: the same numbers, so the same order.
    struct Keyed {
        Canvas* canvas;
        float distance;
        bool overlay;
    };
    KeptRoots& kept = keptRoots_;
    kept.seen.clear();
    const Camera* cam = Camera::main();
    const Vector3 eye = cam ? cam->transform()->position() : Vector3::zero;
    std::vector<Keyed> keyed;
    for (const Ref<Canvas>& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        const bool overlay = c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        // Overlays never compare by distance.
        const float distance = cam && !overlay ? (c->transform()->position() - eye).sqrMagnitude() : 0.f;
        keyed.push_back({c, distance, overlay});
        kept.seen.push_back({c, c->sortingOrder, static_cast<int>(c->renderMode), c->transform()->version()});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.overlay != b.overlay) return b.overlay;
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        if (!a.overlay) return a.distance > b.distance;
        return false;
    });
    std::vector<Canvas*> roots;
    roots.reserve(keyed.size());
    for (const Keyed& k : keyed) roots.push_back(k.canvas);
    kept.roots = roots;
    kept.drawChanges = drawChanges_;
    kept.hierarchy = Transform::hierarchyChanges();
    kept.canvases = Canvas::made();
    kept.camera = cam;
    kept.cameraPose = cam ? cam->transform()->version() : 0;
    kept.valid = true;
    return roots;
}

// Parents before children, so each rectangle needs only its own step.
void CanvasRegistry::SyncTree(Transform* t, bool root) {
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) {
        if (root) {
            rt->SyncTransform();
        } else {
            rt->SyncSelf();
        }
    }
    for (Transform* child : t->children()) {
        if (child->gameObject()->activeInHierarchy()) SyncTree(child, false);
    }
}

namespace {

// The rectangle's outline in `toRoot` space, as an axis-aligned box.
Rect BoxIn(const RectTransform& rt, const Matrix4x4& toRoot) {
    const auto corners = rt.GetLocalCorners();
    const Matrix4x4 m = toRoot * rt.transform()->localToWorldMatrix();
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector3& c : corners) {
        const Vector3 p = m.MultiplyPoint3x4(c);
        lo = Vector2::Min(lo, {p.x, p.y});
        hi = Vector2::Max(hi, {p.x, p.y});
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

struct WalkState {
    float alpha = 1.f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    bool round = false;
};

}  // namespace

namespace {

// What a node contributes besides its layout components: its children (count, order and
// which are switched on) and how many components it has (one added may take part).
void AddNode(LayoutInputHash& h, const Transform& t) {
    h(t.gameObject()->activeSelf())(t.childCount())(t.gameObject()->componentCount());
    for (const Transform* c : t.children()) h(c)(c->gameObject()->activeSelf());
}

template <class F>
void ForEachLayoutPart(const GameObject& go, F&& fn) {
    go.ForEachComponent([&fn](Component& c) {
        const auto* e = InterfaceOf<const ILayoutElement>(c);
        const auto* k = InterfaceOf<const ILayoutController>(c);
        if (e || k) fn(&c, e, k);
    });
}

// Switched on or off: one switched on later says so itself (AddController).
bool HasController(const GameObject& go) {
    bool found = false;
    go.ForEachComponent([&found](Component& c) { found = found || InterfaceOf<const ILayoutController>(c); });
    return found;
}

void AddPart(LayoutInputHash& h, const Behaviour* b, const ILayoutElement* e, const ILayoutController* k) {
    h(b ? b->enabled() : true);
    if (e) e->AddLayoutInputs(h);
    if (k && static_cast<const void*>(k) != static_cast<const void*>(e)) k->AddLayoutInputs(h);
}

void GatherNodes(Transform& t, std::vector<Ref<Transform>>& out) {
    if (!t.gameObject()->activeInHierarchy()) return;
    out.emplace_back(&t);
    for (Transform* child : t.children()) GatherNodes(*child, out);
}

}  // namespace

void CanvasRegistry::RecordLayoutInputs(Canvas& root) const {
    Canvas::LayoutRecord& r = root.layoutRecord_;
    r.nodes.clear();
    r.parts.clear();
    GatherNodes(*root.transform(), r.nodes);
    for (const Ref<Transform>& n : r.nodes) {
        // A layout group reads its children's sizes and a size fitter its own object's: a
        // part anywhere else (a clock's label in a plain panel) is read by nobody, and its
        // changes move no rectangle.
        const Transform* parent = n->parent();
        if (!HasController(*n->gameObject()) && !(parent && HasController(*parent->gameObject()))) continue;
        ForEachLayoutPart(*n->gameObject(), [&](Component* c, const ILayoutElement* e, const ILayoutController* k) {
            r.parts.push_back({Ref<Component>(c), e, k, MatchComponent<const Behaviour>(c, c->componentType())});
        });
    }
    r.nodeInputs = NodeInputsHash(root);
    r.partInputs = PartInputsHash(root);
    r.hierarchy = Transform::hierarchyChanges();
    r.siblings = Transform::siblingChanges();
    r.drawChanges = drawChanges_;
}

std::uint64_t CanvasRegistry::NodeInputsHash(const Canvas& root) {
    const Canvas::LayoutRecord& r = root.layoutRecord_;
    LayoutInputHash h;
    for (const Ref<Transform>& n : r.nodes) {
        const Transform* t = n.get();
        if (!t) return 0;
        AddNode(h, *t);
    }
    return h.value;
}

std::uint64_t CanvasRegistry::PartInputsHash(const Canvas& root) {
    const Canvas::LayoutRecord& r = root.layoutRecord_;
    LayoutInputHash h;
    for (const Canvas::LayoutPart& p : r.parts) {
        if (!p.component) return 0;
        AddPart(h, p.behaviour, p.element, p.controller);
    }
    return h.value;
}

bool CanvasRegistry::LayoutInputsKept(Canvas& root) const {
    Canvas::LayoutRecord& r = root.layoutRecord_;
    const std::uint64_t parts = PartInputsHash(root);
    if (parts == 0 || parts != r.partInputs) return false;
    // What the nodes hash (children, their order, which are switched on, the components)
    // moves only with a new parent, a sibling move or a UI component switched on or off
    // (a rectangle's among them, as its object is): while none of those happened anywhere,
    // the nodes are as recorded.
    const std::uint64_t hierarchy = Transform::hierarchyChanges();
    const std::uint64_t siblings = Transform::siblingChanges();
    if (r.hierarchy == hierarchy && r.siblings == siblings && r.drawChanges == drawChanges_) return true;
    const std::uint64_t nodes = NodeInputsHash(root);
    if (nodes == 0 || nodes != r.nodeInputs) return false;
    r.hierarchy = hierarchy;
    r.siblings = siblings;
    r.drawChanges = drawChanges_;
    return true;
}

void CanvasRegistry::UpdateLayouts() {
    const bool all = everything_;
    // The root canvases that hold an enabled layout group or fitter; only their trees need
    // the layout passes (a tree without one has nothing that moves a rectangle).
    std::vector<const Canvas*> withControllers;
    for (const Ref<Behaviour>& r : controllers_) {
        const Behaviour* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const Canvas* root = nullptr;
        for (const Transform* t = c->transform(); t; t = t->parent()) {
            if (const auto* canvas = t->gameObject()->GetComponent<Canvas>()) root = canvas;
        }
        if (root && std::find(withControllers.begin(), withControllers.end(), root) == withControllers.end()) {
            withControllers.push_back(root);
        }
    }
    for (Canvas* root : RootCanvases()) {
        RectTransform* rt = root->rectTransform();
        root->UpdateRootRect();
        // The root's size and scale: what its children are anchored in and drawn at.
        const Vector2 size = rt->sizeDelta();
        const Vector3 pose[2] = {{size.x, size.y, 0.f}, root->transform()->localScale()};
        const bool controlled =
            std::find(withControllers.begin(), withControllers.end(), root) != withControllers.end();
        bool dirty = all || root->layoutDirty_ || pose[0] != root->laidOutRoot_[0] || pose[1] != root->laidOutRoot_[1];
        // Fields written directly (a group's spacing, a layout element's sizes) have no
        // setter to say so: compare what the layout read last time (labels by version).
        if (!dirty && controlled) dirty = !LayoutInputsKept(*root);
        if (!dirty) continue;
        if (controlled) LayoutRebuilder::Rebuild(*rt);
        SyncTree(root->transform(), true);
        if (controlled) {
            RecordLayoutInputs(*root);
        } else {
            root->layoutRecord_ = {};
        }
        root->laidOutRoot_[0] = pose[0];
        root->laidOutRoot_[1] = pose[1];
        root->layoutDirty_ = false;
        ++root->layoutPasses_;
    }
    changed_ = false;
    everything_ = false;
    laidOutScreen_ = ScreenSize();
}

void CanvasRegistry::UpdateLayoutsIfChanged() {
    if (changed_ || ScreenSize() != laidOutScreen_) UpdateLayouts();
}

std::vector<CanvasRegistry::Element> CanvasRegistry::Collect(const Canvas& root) const {
    return Elements(root).elements;
}

const CanvasRegistry::ElementList& CanvasRegistry::Elements(const Canvas& root) const {
    KeptList& k = kept_[&root];
    if (k.list.id != 0 && Holds(k, root)) {
        // Whether a graphic takes touches is its own field, read again after any was set.
        const std::uint64_t raycasts = Graphic::raycastChanges();
        if (k.raycasts == raycasts) return k.list;
        k.raycasts = raycasts;
        for (std::size_t i = 0; i < k.list.elements.size(); ++i) {
            Element& e = k.list.elements[i];
            e.raycastable = e.graphic->raycastTarget() && k.blocks[i] != 0 && e.alpha > 0.f;
        }
        return k.list;
    }
    Walk(k, root);
    return k.list;
}

bool CanvasRegistry::Holds(const KeptList& k, const Canvas& root) const {
    // The counts first: while they stand, every group, mask and graphic listed is alive.
    if (k.drawChanges != drawChanges_ || k.hierarchy != Transform::hierarchyChanges() ||
        k.siblings != Transform::siblingChanges()) {
        return false;
    }
    for (const KeptList::Group& g : k.groups) {
        if (!SameBits(g.group->alpha, g.alpha) || g.group->blocksRaycasts != g.blocksRaycasts ||
            g.group->ignoreParentGroups != g.ignoreParentGroups) {
            return false;
        }
    }
    if (k.masks.empty()) return true;
    const Matrix4x4 toRoot = root.transform()->worldToLocalMatrix();
    for (const KeptList::Mask& m : k.masks) {
        if (m.mask->round != m.round || !SameBits(m.mask->Padded(BoxIn(*m.rect, toRoot)), m.box)) return false;
    }
    return true;
}

void CanvasRegistry::Walk(KeptList& k, const Canvas& root) const {
    k.list.elements.clear();
    k.list.id = ++lists_;
    k.blocks.clear();
    k.groups.clear();
    k.masks.clear();
    k.drawChanges = drawChanges_;
    k.hierarchy = Transform::hierarchyChanges();
    k.siblings = Transform::siblingChanges();
    k.raycasts = Graphic::raycastChanges();
    // Parents first, siblings in order: each graphic with the product of the groups' alpha
    // above it and the overlap of the masks above it.
    struct Walker {
        KeptList& k;
        Matrix4x4 toRoot;
        void Node(const Transform& t, WalkState state, bool isRoot) {
            const GameObject* go = t.gameObject();
            if (!go->activeInHierarchy()) return;
            if (!isRoot) {
                if (const auto* nested = go->GetComponent<Canvas>(); nested && !nested->enabled()) return;
            }
            go->ForEachComponent<CanvasGroup>([this, &state](CanvasGroup& g) {
                if (!g.enabled()) return;
                k.groups.push_back({&g, g.alpha, g.blocksRaycasts, g.ignoreParentGroups});
                if (g.ignoreParentGroups) {
                    state.alpha = 1.f;
                    state.blocks = true;
                }
                state.alpha *= g.alpha;
                state.blocks = state.blocks && g.blocksRaycasts;
            });
            go->ForEachComponent<Graphic>([this, &state](Graphic& gr) {
                if (!gr.enabled()) return;
                Element e;
                e.graphic = &gr;
                e.alpha = state.alpha;
                e.raycastable = gr.raycastTarget() && state.blocks && state.alpha > 0.f;
                e.clipped = state.clipped;
                e.clip = state.clip;
                e.clipRound = state.round;
                k.list.elements.push_back(e);
                k.blocks.push_back(state.blocks ? 1 : 0);
            });
            if (const auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
                if (const auto* rt = go->GetComponent<RectTransform>()) {
                    const Rect box = mask->Padded(BoxIn(*rt, toRoot));
                    k.masks.push_back({mask, rt, box, mask->round});
                    state.clip = state.clipped ? Intersect(state.clip, box) : box;
                    state.clipped = true;
                    state.round = mask->round;
                }
            }
            for (const Transform* child : t.children()) Node(*child, state, false);
        }
    };
    Walker w{k, root.transform()->worldToLocalMatrix()};
    w.Node(*root.transform(), WalkState{}, true);
}

Vector2 CanvasRegistry::ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
