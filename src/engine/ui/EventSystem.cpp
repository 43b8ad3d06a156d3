/*
 * Runs the UI's pointer and selection events once per frame. BeginFrame refreshes layouts, turns
 * input into samples and hands them to Process, which raycasts for each sample and then sends its
 * press, release, hover, drag and scroll events in a fixed order. What must last between frames
 * sits in one PointerEventData per pointer id, while the selection and the last tap are shared by
 * all pointers.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/InterfaceCast.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {
// Right after input (-1000), before every other system.
constexpr int kEventSystemOrder = -900;

// Returns the nearest ancestor of both, counting a and b themselves: the panel for two buttons in
// it, the button for a button and its own label. Null means the caller climbs to the top.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->transform(); ta; ta = ta->parent()) {
        for (Transform* tb = b->transform(); tb; tb = tb->parent()) {
            if (ta == tb) return ta->gameObject();
        }
    }
    return nullptr;
}
}  // namespace

EventSystem::EventSystem() : EngineSystem(kEventSystemOrder) {}

EventSystem* EventSystem::current() { return &Engine::Get().Service<EventSystem>(); }

// An entry outlives its release until the next Process, so the raycast stored in the release frame
// can still be asked about here.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerCurrentRaycast.isValid();
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

// ---- selection -----------------------------------------------------------------------

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // Keeps OnDeselect and OnSelect handlers from changing the selection again halfway through.
    if (selecting_) {
        Debug::LogError("SetSelectedGameObject called while a selection change is running");
        return;
    }
    if (go == selected_.get()) return;
    selecting_ = true;
    BaseEventData e;
    e.selectedObject = go;
    // The old object hears first, while selected_ still names it; OnSelect runs after the switch.
    // Both events carry the new object.
    ExecuteEvents::Execute<IDeselectHandler>(selected_.get(), [&](auto& h) { h.OnDeselect(e); });
    selected_ = go;
    ExecuteEvents::Execute<ISelectHandler>(go, [&](auto& h) { h.OnSelect(e); });
    selecting_ = false;
}

void EventSystem::DeselectIfSelectionChanged(GameObject* over) {
    // A press that resolves to the selected object keeps it selected. A press elsewhere, empty
    // space included, clears the selection.
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (selectable != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::SendUpdateSelected() {
    GameObject* go = selected_.get();
    if (!go) return;
    BaseEventData e;
    e.selectedObject = go;
    ExecuteEvents::Execute<IUpdateSelectedHandler>(go, [&](auto& h) { h.OnUpdateSelected(e); });
}

// ---- raycasts ------------------------------------------------------------------------

namespace {
// Every raycast filter on the graphic's object and its parents lets the point through.
bool PassesFilters(const Graphic& g, Vector2 screenPosition, const Camera* cam) {
    for (const Transform* t = g.transform(); t; t = t->parent()) {
        bool pass = true;
        t->gameObject()->ForEachComponent([&](Component& c) {
            const auto* f = InterfaceOf<const ICanvasRaycastFilter>(c);
            // The lambda cannot stop the iteration, so after one rejection this keeps a later
            // filter from setting pass back to true.
            if (!f || !pass) return;
            if (const auto* b = MatchComponent<const Behaviour>(&c, c.componentType()); b && !b->enabled()) return;
            pass = f->IsRaycastLocationValid(screenPosition, cam);
        });
        if (!pass) return false;
    }
    return true;
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    std::vector<RaycastResult> hits;
    CanvasRegistry& registry = CanvasRegistry::Get();
    auto roots = registry.RootCanvases();
    // Canvases and their elements are both walked backwards, so hits come out topmost first and
    // ProcessPointer can take the front one.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        const Canvas* root = *it;
        const Camera* cam = root->eventCamera();
        const auto elements = registry.Collect(*root);
        const Matrix4x4 toRoot = root->transform()->worldToLocalMatrix();
        for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
            const CanvasRegistry::Element& e = elements[i];
            if (!e.raycastable) continue;
            const RectTransform& rt = *e.graphic->rectTransform();
            const auto world = RectTransformUtility::ScreenPointToWorldPointInRectangle(
                rt, screenPosition, cam);
            if (!world) continue;
            const Vector3 local3 = rt.transform()->InverseTransformPoint(*world);
            const Vector2 local{local3.x, local3.y};
            const Rect r = rt.rect();
            if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() ||
                local.y > r.yMax()) {
                continue;
            }
            if (e.clipped) {
                // Clip rectangles are tested in the root canvas's space, so the world point is
                // converted again.
                const Vector3 inRoot = toRoot.MultiplyPoint3x4(*world);
                if (!e.clip.Contains({inRoot.x, inRoot.y})) continue;
            }
            if (!e.graphic->IsRaycastLocationValid(local)) continue;
            if (!PassesFilters(*e.graphic, screenPosition, cam)) continue;
            RaycastResult hit;
            hit.gameObject = e.graphic->gameObject();
            hit.graphic = e.graphic;
            hit.screenPosition = screenPosition;
            hit.worldPosition = *world;
            hit.sortingOrder = root->sortingOrder;
            hit.depth = i;
            hits.push_back(hit);
        }
    }
    return hits;
}

// ---- pointers ------------------------------------------------------------------------

void EventSystem::BeginFrame() {
    // Rectangles must be up to date before RaycastAll tests points against them.
    CanvasRegistry::Get().UpdateLayoutsIfChanged();
    Process(SamplesFromInput());
    // After the pointers, so an object selected by a press this frame already gets its update.
    SendUpdateSelected();
}

std::vector<EventSystem::PointerSample> EventSystem::SamplesFromInput() {
    std::vector<PointerSample> samples;
    bool fingerZero = false;
    for (const Touch& t : Input::touches()) {
        PointerSample s;
        s.id = t.fingerId;
        s.position = t.position;
        s.pressed = t.phase == TouchPhase::Began;
        s.released = t.phase == TouchPhase::Ended;
        s.cancelled = t.phase == TouchPhase::Canceled;
        fingerZero = fingerZero || t.fingerId == 0;
        samples.push_back(s);
    }
    const Vector2 mouse(Input::mousePosition().x, Input::mousePosition().y);
    const Vector2 wheel = Input::mouseScrollDelta();
    mouseSeen_ = mouseSeen_ || mouse != Vector2::zero || wheel != Vector2::zero;
    if (mouseSeen_ && !Input::touchSupported()) {
        if (fingerZero) {
            // The mouse is pressed: it is finger 0 already; the wheel goes with it.
            for (PointerSample& s : samples) {
                if (s.id == 0) s.scroll = wheel;
            }
        } else {
            PointerSample hover;
            hover.id = 0;
            hover.position = mouse;
            hover.down = false;
            hover.scroll = wheel;
            samples.push_back(hover);
        }
    }
    return samples;
}

void EventSystem::Process(const std::vector<PointerSample>& pointers) {
    // Pointers let go last frame are forgotten now; those that vanished without a release
    // count as cancelled.
    for (int id : releasedLastFrame_) pointers_.erase(id);
    releasedLastFrame_.clear();
    // Copied so that a cancel can be appended for each tracked pointer the input no longer lists,
    // at its last known position.
    std::vector<PointerSample> samples = pointers;
    for (auto& [id, d] : pointers_) {
        const bool listed = std::any_of(samples.begin(), samples.end(),
                                        [id = id](const PointerSample& s) { return s.id == id; });
        if (!listed) {
            PointerSample lost;
            lost.id = id;
            lost.position = d.position;
            lost.cancelled = true;
            samples.push_back(lost);
        }
    }
    // The forgetting above still happens, but held pointers keep their state, and one that
    // vanished meanwhile is cancelled once events are back on.
    if (!sendPointerEvents) return;
    for (const PointerSample& s : samples) ProcessPointer(s);
}

void EventSystem::ProcessPointer(const PointerSample& s) {
    // Must be asked before operator[] creates the entry. A new pointer has no earlier position to
    // measure from.
    const bool isNew = !pointers_.count(s.id);
    PointerEventData& d = pointers_[s.id];
    d.pointerId = s.id;
    d.delta = isNew ? Vector2::zero : s.position - d.position;
    d.position = s.position;
    d.used = false;
    const auto hits = RaycastAll(s.position);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();

    // Press comes before release, so a tap that starts and ends within one frame still gives down,
    // up and click.
    if (s.pressed) ProcessPress(d, over);
    if (s.released || s.cancelled) {
        ProcessRelease(d, over, s.cancelled);
        releasedLastFrame_.push_back(s.id);
        return;
    }
    HandleEnterExit(d, over);
    if (s.down) ProcessDrag(d);
    d.scrollDelta = s.scroll;
    if (s.scroll != Vector2::zero) {
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](auto& h) { h.OnScroll(d); });
    }
}

void EventSystem::ProcessPress(PointerEventData& d, GameObject* over) {
    d.eligibleForClick = true;
    d.delta = Vector2::zero;
    d.dragging = false;
    // Set afresh for each press, before OnInitializePotentialDrag, where a handler can turn it off
    // to drag from the first movement.
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    DeselectIfSelectionChanged(over);
    // Enter goes out before down. The later call from ProcessPointer then finds the same object
    // and does nothing.
    HandleEnterExit(d, over);

    const float now = Time::unscaledTime();
    // With the defaults, a tap released at 1.00 s and a press at 1.25 s, 30 pixels away, continue:
    // 0.25 <= 0.3 and 30 <= 40, so a count of 1 becomes 2.
    const bool continuesTaps =
        lastTap_ && now - lastTap_->releaseTime <= multiTapTime &&
        Vector2::Distance(lastTap_->position, d.position) <= multiTapDistance;
    d.clickCount = continuesTaps ? lastTap_->count + 1 : 1;
    d.clickTime = now;

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](auto& h) { h.OnPointerDown(d); });
    // Without a down handler, the click handler becomes the pressed object, so it can match in
    // ProcessRelease. If a child takes the down and only its parent handles clicks, no click is
    // sent.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (d.pointerDrag) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d.pointerDrag.get(), [&](auto& h) { h.OnInitializePotentialDrag(d); });
    }
}

void EventSystem::ProcessRelease(PointerEventData& d, GameObject* over, bool cancelled) {
    // Saved because dragging is cleared below, before the tap is judged.
    const bool dragged = d.dragging;
    // Sent on cancel too, so a held control can let go. ProcessDrag may have sent it already and
    // cleared pointerPress.
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(),
                                              [&](auto& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (!cancelled && d.pointerPress && d.pointerPress.get() == clickHandler &&
        d.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(d.pointerPress.get(),
                                                     [&](auto& h) { h.OnPointerClick(d); });
    } else if (!cancelled && d.pointerDrag && d.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](auto& h) { h.OnDrop(d); });
    }
    d.eligibleForClick = false;
    d.lastPress = d.pointerPress;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    // Comes after any drop, and on cancel too, so a drag handler can clean up either way.
    if (d.pointerDrag && d.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(),
                                                [&](auto& h) { h.OnEndDrag(d); });
    }
    d.dragging = false;
    d.pointerDrag = nullptr;
    // A finger that lifts leaves whatever it was over.
    HandleEnterExit(d, nullptr);

    if (!dragged && !cancelled) {
        // Keeps the press position, which the next press is measured from. A tap on empty space
        // counts too.
        lastTap_ = Tap{d.pressPosition, Time::unscaledTime(), d.clickCount};
    } else {
        lastTap_.reset();
    }
}

void EventSystem::ProcessDrag(PointerEventData& d) {
    if (!d.pointerDrag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squared lengths. With the default 10, a move of (6, 8) gives 36 + 64 = 100,
        // which just reaches the threshold.
        const bool far = (d.pressPosition - d.position).sqrMagnitude() >= threshold * threshold;
        if (d.useDragThreshold && !far) return;
        ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.get(),
                                                  [&](auto& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // Dragging something other than what was pressed cancels the press (no click).
    if (d.pointerPress && d.pointerPress != d.pointerDrag) {
        // For a button in a scroll view, the button gets its up now. Clearing pointerPress keeps
        // ProcessRelease from sending a second one.
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(),
                                                  [&](auto& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.get(), [&](auto& h) { h.OnDrag(d); });
}

// Moves the hover to newEnter, telling only the objects whose state changes. From button A to
// button B in one panel, A gets exit, B gets enter, and the panel hears nothing.
void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
    // Without both an old and a new object there is no shared ancestor to stop at, so everything
    // in hovered gets exit. A new object then has its whole chain entered.
    if (!newEnter || !d.pointerEnter) {
        for (const Ref<GameObject>& h : d.hovered) {
            ExecuteEvents::Execute<IPointerExitHandler>(h.get(),
                                                        [&](auto& x) { x.OnPointerExit(d); });
        }
        d.hovered.clear();
        d.pointerEnter = nullptr;
        if (!newEnter) return;
    }
    if (d.pointerEnter.get() == newEnter) return;
    GameObject* common = FindCommonRoot(d.pointerEnter.get(), newEnter);
    if (GameObject* old = d.pointerEnter.get()) {
        for (Transform* t = old->transform(); t; t = t->parent()) {
            GameObject* go = t->gameObject();
            if (go == common) break;
            ExecuteEvents::Execute<IPointerExitHandler>(go, [&](auto& x) { x.OnPointerExit(d); });
            std::erase_if(d.hovered, [go](const Ref<GameObject>& r) { return r.Raw() == go; });
        }
    }
    d.pointerEnter = newEnter;
    for (Transform* t = newEnter->transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        // Stops below the shared ancestor, which was entered before and was not exited above.
        if (go == common) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(go, [&](auto& x) { x.OnPointerEnter(d); });
        d.hovered.emplace_back(go);
    }
}
