/*
 * Turns the enabled canvases into a flat draw list and a matching hit list, then routes pointer
 * presses, moves and releases to handler components. Each build walks every root canvas depth
 * first in increasing sortingOrder, so later entries lie on top and a raycast searches the hits
 * backwards. The two lists belong together because a hit stores an index into the draw list, and
 * they hold raw pointers, so they are emptied at the end of the frame. In the pointer phase each
 * input change finds its pointer's slot, whose event data carries the press, drag and click state
 * from one frame to the next.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The nearest object from `start` up that has a live handler H, or null.
template <class H>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start && !start->IsDestroyed() ? &start->transform() : nullptr; t; t = t->parent()) {
        GameObject& go = t->gameObject();
        // A destroyed ancestor ends the search instead of being skipped, so no handler above it is
        // found either.
        if (go.IsDestroyed()) return nullptr;
        for (const auto& c : go.components()) {
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return &go;
        }
    }
    return nullptr;
}

// Calls every live handler H on `go`; true when there was one. Indexes the component list
// afresh each time because a handler may add components.
template <class H, class F>
bool ExecuteOn(GameObject* go, F&& call) {
    if (!go || go->IsDestroyed()) return false;
    bool any = false;
    const auto& comps = go->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) {
            any = true;
            call(*h);
        }
    }
    return any;
}

// Only the nearest object with a live H is called, and nothing above it, even if the handler does
// nothing. The returned object may have been destroyed by its own handler, so callers must check
// it before use.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
    GameObject* target = FindHandler<H>(start);
    if (target) ExecuteOn<H>(target, call);
    return target;
}

// Ids other than -2 and -3 count as the left button, touch ids included.
PointerButton ButtonOf(int pointerId) {
    if (pointerId == -2) return PointerButton::Right;
    if (pointerId == -3) return PointerButton::Middle;
    return PointerButton::Left;
}

}  // namespace

namespace {
constexpr float kPressedShade = 0.68f, kDisabledShade = 0.5f, kFocusedShade = 1.7f;
}  // namespace

// State of one walk over all root canvases: the canvas and scale change per root, while `order`
// runs on across them so that each object keeps its place in the kind cache from one build to the
// next.
struct EventSystem::Walk {
    EventSystem& es;
    Canvas* canvas;
    float scale;
    size_t order = 0;  // place of the object in walk order, across canvases

    std::vector<std::uint8_t> scratch;  // kinds of an object with too many components to cache

    // Sorts the components of `go` by UI kind, from the cache when it still describes them.
    // The result is valid until the next call.
    const std::uint8_t* Kinds(const GameObject& go) {
        const auto& comps = go.components();
        // The cache is indexed by walk position, not by object. Showing one more widget early in
        // the walk shifts all later places by one, so those entries miss once, are refilled, and
        // match again on the next build. Entries hold ids and kinds but no pointers, which is why
        // they can outlive the frame.
        const size_t at = order++;
        if (es._seen.size() <= at) es._seen.resize(at + 1);
        Seen& seen = es._seen[at];
        const bool cacheable = comps.size() <= 8;
        // Both the object and every component id must match: a component swapped for another
        // leaves the count unchanged but would otherwise be read, and later cast, as the wrong
        // kind.
        if (cacheable && seen.count == comps.size() && seen.objectId == go.instanceId()) {
            bool same = true;
            for (size_t i = 0; i < comps.size() && same; ++i)
                same = seen.componentIds[i] == comps[i]->instanceId();
            if (same) return seen.kinds;
        }
        std::uint8_t* kinds = seen.kinds;
        if (!cacheable) {
            scratch.resize(comps.size());
            kinds = scratch.data();
        }
        for (size_t i = 0; i < comps.size(); ++i) {
            auto* node = dynamic_cast<UiNode*>(comps[i].get());
            kinds[i] = static_cast<std::uint8_t>(node ? node->uiKind() : UiNode::Kind::Other);
            if (cacheable) seen.componentIds[i] = comps[i]->instanceId();
        }
        // A count of 0 marks an object with more than 8 components as not cached. If it later
        // drops to 8 or fewer, the stored ids, which were not written for it, are not taken for
        // its own.
        seen.count = cacheable ? static_cast<std::uint8_t>(comps.size()) : 0;
        seen.objectId = go.instanceId();
        return kinds;
    }

    // Adds the object's graphics before those of its children, so children draw over and are hit
    // before their parent. An inactive object hides its whole subtree. A nested canvas falls into
    // the default case, so its widgets keep the root's canvas and scale.
    void Visit(GameObject& go, const RectTransform::Frame& outer, const CanvasGroup::State& outerState,
               float outerRotation, bool isRoot, float outerShade = 1) {
        if (!go.activeInHierarchy() || go.IsDestroyed()) return;
        const auto& comps = go.components();
        // Must be read to the end before the children are visited, as their calls reuse the same
        // storage.
        const std::uint8_t* kinds = Kinds(go);
        RectTransform* rt = nullptr;
        CanvasGroup::State state = outerState;
        float shade = outerShade;
        // Remembers where this object's items start. Their rect, alpha and shade are filled in
        // after the loop, because a RectTransform or CanvasGroup may come after the Graphic in the
        // component list.
        const size_t firstGraphic = es._draw.size();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->IsDestroyed()) continue;
            switch (static_cast<UiNode::Kind>(kinds[i])) {
                case UiNode::Kind::RectTransform:
                    rt = static_cast<RectTransform*>(c);
                    break;
                case UiNode::Kind::CanvasGroup:
                    state = static_cast<CanvasGroup*>(c)->Combine(state);
                    break;
                case UiNode::Kind::Selectable: {
                    // Its own flag only: a panel fading in with its group still closed stays bright.
                    const auto* widget = static_cast<Selectable*>(c);
                    // The disabled test comes first, so a disabled widget shows neither press nor
                    // focus. With min the darker shade wins down the tree: a pressed widget inside
                    // a disabled one stays at min(0.5, 0.68) = 0.5.
                    if (c->isActiveAndEnabled() && !widget->interactable) {
                        shade = std::min(shade, kDisabledShade);
                    } else if (widget->isPressed()) {
                        shade = std::min(shade, kPressedShade);
                    } else if (widget->focused) {
                        // Assigned rather than combined, since min(1, 1.7) would leave the shade
                        // at 1.
                        shade = kFocusedShade;
                    }
                    break;
                }
                case UiNode::Kind::Graphic:
                    if (c->isActiveAndEnabled()) {
                        UiDrawItem item;
                        item.graphic = static_cast<Graphic*>(c);
                        es._draw.push_back(item);
                    }
                    break;
                default:
                    break;
            }
        }
        RectTransform::Frame frame = outer;
        Vector2 pivot = outer.screen.center();
        // A root keeps the full-screen frame whatever its own RectTransform says. An object
        // without a RectTransform passes its parent's frame on unchanged and turns about that
        // frame's centre.
        if (!isRoot && rt) {
            const Vector3 s = go.transform().localScale();
            frame = RectTransform::PlaceChild(outer, rt, {s.x, s.y});
            pivot = frame.screen.min() + frame.screen.size() * rt->pivot;
        }
        float rotation = outerRotation;
        const Quaternion& q = go.transform().localRotation();
        if (q.w < 1.0f && !isRoot)
            rotation += math::EulerAngles(q).z;  // most widgets never turn: skip the maths
        for (size_t i = firstGraphic; i < es._draw.size(); ++i) {
            UiDrawItem& item = es._draw[i];
            item.canvas = canvas;
            item.rect = frame.screen;
            // Group alpha times the graphic's own: a group at 0.5 over a colour alpha of 0.5 gives
            // 0.25.
            item.alpha = state.alpha * item.graphic->color.a;
            item.interactable = state.interactable;
            item.blocksRaycasts = state.blocksRaycasts;
            item.scale = scale;
            item.rotation = rotation;
            item.pivot = pivot;
            item.shade = shade;
            // Alpha plays no part here, so a fully faded graphic still takes touches until
            // blocksRaycasts or raycastTarget is off.
            if (item.graphic->raycastTarget && state.blocksRaycasts) {
                es._hits.push_back({frame.screen, static_cast<int>(i)});
            }
        }
        for (Transform* child : go.transform().children())
            Visit(child->gameObject(), frame, state, rotation, false, shade);
    }
};

EventSystem::EventSystem(World& world) : _world(world) {
    _draw.reserve(256);
    _hits.reserve(256);
}

EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Current() {
    return World::Current().Get<EventSystem>();
}

// Registering twice has no effect. The order of this list decides which of two roots with equal
// sortingOrder comes first.
void EventSystem::Register(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
}

void EventSystem::Unregister(Canvas* canvas) {
    auto it = std::find(_canvases.begin(), _canvases.end(), canvas);
    if (it != _canvases.end()) _canvases.erase(it);
}

// Rebuilds both lists from scratch. The returned reference is to the member list, so the next
// build, including one made by Raycast, replaces its contents.
const std::vector<UiDrawItem>& EventSystem::BuildDrawList() {
    _draw.clear();
    _hits.clear();
    _roots.clear();
    for (Canvas* c : _canvases) {
        if (!c->IsDestroyed() && c->isActiveAndEnabled() && c->isRootCanvas()) _roots.push_back(c);
    }
    // Stable and in place (std::stable_sort takes a buffer each frame); there are few roots.
    for (size_t i = 1; i < _roots.size(); ++i) {
        Canvas* c = _roots[i];
        size_t j = i;
        // The strict comparison keeps equal roots in registration order: A, B, C with orders 5, 1,
        // 1 become B, C, A.
        for (; j > 0 && c->sortingOrder < _roots[j - 1]->sortingOrder; --j) {
            _roots[j] = _roots[j - 1];
        }
        _roots[j] = c;
    }
    const Screen& screen = _world.Get<Screen>();
    Walk walk{*this, nullptr, 1, 0, {}};
    for (Canvas* c : _roots) {
        const float s = c->scaleFactor();
        RectTransform::Frame frame;
        frame.screen = {0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())};
        frame.scale = {s, s};
        walk.canvas = c;
        walk.scale = s;
        walk.Visit(c->gameObject(), frame, CanvasGroup::State{}, 0, true);
    }
    return _draw;
}

// Searches the lists as last built, topmost first, so the caller must have built them this frame.
// A graphic destroyed since then is passed over and the one below it can be hit.
GameObject* EventSystem::RaycastBuilt(Vector2 p) const {
    for (auto it = _hits.rbegin(); it != _hits.rend(); ++it) {
        if (it->rect.Contains(p)) {
            Graphic* g = _draw[static_cast<size_t>(it->index)].graphic;
            if (!g->IsDestroyed()) return &g->gameObject();
        }
    }
    return nullptr;
}

// Costs a full walk of all root canvases per call.
GameObject* EventSystem::Raycast(Vector2 screen) {
    BuildDrawList();
    return RaycastBuilt(screen);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const InputState* input = _world.Find<InputState>();
    Vector2 p;
    if (!input || !input->GetPointerPosition(pointerId, p)) return false;
    return Raycast(p) != nullptr;
}

// Null for an id that has had no event yet. The data is owned through a pointer, so its address
// holds when more slots are added.
PointerEventData* EventSystem::pointer(int pointerId) {
    for (auto& p : _pointers) {
        if (p.data->pointerId == pointerId) return p.data.get();
    }
    return nullptr;
}

// Finds or creates the slot. The returned reference may go stale as soon as another new pointer id
// is added.
EventSystem::Pointer& EventSystem::Slot(int pointerId) {
    for (auto& p : _pointers) {
        if (p.data->pointerId == pointerId) return p;
    }
    Pointer p;
    p.data = std::make_unique<PointerEventData>();
    p.data->pointerId = pointerId;
    p.data->button = ButtonOf(pointerId);
    _pointers.push_back(std::move(p));
    return _pointers.back();
}

// Starts a fresh gesture: the lists are rebuilt so the hit matches the current layout, then the
// down handlers run, and only afterwards are the press and drag targets stored.
void EventSystem::ProcessPress(PointerEventData& e, Vector2 position) {
    e.position = position;
    e.delta = Vector2(0);
    e.pressPosition = position;
    e.dragging = false;
    e.eligibleForClick = true;
    BuildDrawList();
    Ref<GameObject> hit(RaycastBuilt(position));
    e.pointerCurrentRaycast = hit;
    e.rawPointerPress = hit;
    // With no down handler in the chain, the nearest click handler becomes the press target, so a
    // widget that only handles clicks can still be clicked.
    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(hit.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // Handlers may have destroyed what was hit: look again through the Ref.
    if (!press || press->IsDestroyed()) press = FindHandler<IPointerClickHandler>(hit.get());
    e.pointerPress = press;
    // Looked up apart from the press target, so a button inside a draggable list can have the
    // button as press target and the list as drag target.
    e.pointerDrag = FindHandler<IDragHandler>(hit.get());
}

void EventSystem::ProcessMove(PointerEventData& e, Vector2 position) {
    e.delta = position - e.position;
    e.position = position;
    if (!e.dragging && e.pointerDrag) {
        const Vector2 moved = position - e.pressPosition;
        // Distance is measured from the press point, so slow steps add up. Comparing squares
        // avoids a root: with a threshold of 10, a move of (6, 8) gives 36 + 64 = 100 and starts
        // the drag.
        if (moved.x * moved.x + moved.y * moved.y >= dragThreshold * dragThreshold) {
            ExecuteOn<IBeginDragHandler>(e.pointerDrag.get(),
                                         [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            e.dragging = true;
            // A drag taken by another object ends the press: no click will follow.
            if (e.pointerPress && e.pointerPress.get() != e.pointerDrag.get()) {
                // Sent now because pointerPress is cleared just below, so the later release sends
                // no second OnPointerUp.
                ExecuteOn<IPointerUpHandler>(e.pointerPress.get(),
                                             [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                e.eligibleForClick = false;
                e.pointerPress.reset();
            }
        }
    }
    // Checked again because OnBeginDrag may have destroyed the drag target. The move that starts a
    // drag can also deliver its first OnDrag.
    if (e.dragging && e.IsPointerMoving() && e.pointerDrag) {
        ExecuteOn<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
    }
}

// Handlers run in the order up, click, end of drag. A cancelled release skips only the click, so
// pressed and dragging widgets still get to finish.
void EventSystem::ProcessRelease(PointerEventData& e, Vector2 position, bool canceled) {
    e.delta = position - e.position;
    e.position = position;
    BuildDrawList();
    Ref<GameObject> under(RaycastBuilt(position));
    e.pointerCurrentRaycast = under;
    // A local copy, so the click test below does not depend on what OnPointerUp does to the event
    // data.
    Ref<GameObject> press = e.pointerPress;
    if (press) ExecuteOn<IPointerUpHandler>(press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Compares click handlers, not the graphics hit: pressing a button's label and releasing over
    // its icon both lead to the button and click it.
    if (!canceled && press && e.eligibleForClick &&
        FindHandler<IPointerClickHandler>(under.get()) == press.get()) {
        ExecuteOn<IPointerClickHandler>(press.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.dragging && e.pointerDrag) {
        ExecuteOn<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
    // Cleared only after the last handler, which may still read the drag and press state.
    e.eligibleForClick = false;
    e.dragging = false;
    e.pointerPress.reset();
    e.rawPointerPress.reset();
    e.pointerDrag.reset();
}

void EventSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::EndOfFrame) {
        // Destroyed objects were freed just before: drop every pointer to them.
        _draw.clear();
        _hits.clear();
        _roots.clear();
        return;
    }
    if (phase != FramePhase::PointerEvents) return;
    // A pointer that does not move this frame reads a zero delta.
    for (auto& p : _pointers) p.data->delta = Vector2(0);
    const InputState* input = _world.Find<InputState>();
    if (!input || !sendEvents) return;
    const auto& changes = input->pointerChanges();
    for (size_t i = 0; i < changes.size(); ++i) {
        // Copied, so the change stays valid if the list grows while handlers run.
        const PointerChange c = changes[i];
        // Handlers may see new pointers appear: index the slot again after each call.
        const size_t slot = static_cast<size_t>(&Slot(c.pointerId) - _pointers.data());
        // This reference survives growth of the slot list, since the event data lives on the heap;
        // the slot itself may move.
        PointerEventData& e = *_pointers[slot].data;
        switch (c.phase) {
            case TouchPhase::Began:
                // A release the platform never sent: end the old press without a click.
                if (_pointers[slot].held) ProcessRelease(e, e.position, true);
                _pointers[slot].held = true;
                ProcessPress(e, c.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (_pointers[slot].held) {
                    ProcessMove(e, c.position);
                } else {
                    // A pointer that is not pressed only has its position tracked; no handler is
                    // called.
                    e.position = c.position;
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (_pointers[slot].held) {
                    // Cleared before the handlers run, and an end without a held press is ignored,
                    // so each press is released once.
                    _pointers[slot].held = false;
                    ProcessRelease(e, c.position, c.phase == TouchPhase::Canceled);
                }
                break;
        }
    }
}

}  // namespace engine
