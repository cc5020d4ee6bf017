/*
 * Works out layout on demand by climbing the parents: a root canvas, or the bare screen where
 * there is none, gives the starting Frame, and PlaceChild applies one element at a time on the way
 * back down. Pixel queries read that frame, while rect and localPosition divide it back into
 * canvas units. No frame is stored, so a query reflects the fields as they are at the call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
Vector2 Mix(Vector2 a, Vector2 b, Vector2 t) {
    return a + (b - a) * t;
}

RectTransform::Frame ScreenFrame(const World& world) {
    const Screen* s = const_cast<World&>(world).Find<Screen>();
    RectTransform::Frame f;
    f.screen = {0, 0, s ? static_cast<float>(s->width()) : 1280.0f,
                s ? static_cast<float>(s->height()) : 720.0f};
    return f;
}

Canvas* RootCanvasOn(const GameObject& go) {
    Canvas* c = go.GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

RectTransform::Frame CanvasFrame(Canvas& c) {
    RectTransform::Frame f = ScreenFrame(c.world());
    const float s = c.scaleFactor();
    f.scale = {s, s};
    return f;
}

// Recursion ends at the nearest root canvas, whose own layout fields are ignored. An object
// without a RectTransform hands its parent's frame on unchanged, so its local scale has no effect.
RectTransform::Frame FrameOf(const GameObject& go) {
    if (Canvas* c = RootCanvasOn(go)) return CanvasFrame(*c);
    Transform* parent = go.transform().parent();
    const RectTransform::Frame outer = parent ? FrameOf(parent->gameObject()) : ScreenFrame(go.world());
    const auto* rt = go.GetComponent<RectTransform>();
    if (!rt) return outer;
    const Vector3 s = go.transform().localScale();
    return RectTransform::PlaceChild(outer, rt, {s.x, s.y});
}
}  // namespace

RectTransform::Frame RectTransform::PlaceChild(const Frame& parent, const RectTransform* rt,
                                               Vector2 localScale) {
    if (!rt) return parent;
    const Vector2 psize = parent.screen.size();
    const Vector2 units = psize / parent.scale;
    // In units, not pixels: a parent 1920 px wide at scale 2 is 960 units, so anchors 0 to 1 with
    // sizeDelta.x of -20 give 940.
    const Vector2 size = units * (rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
    const Vector2 anchor = parent.screen.min() + psize * Mix(rt->anchorMin, rt->anchorMax, rt->pivot);
    // The offset uses the parent's scale only; the element's own local scale resizes it around the
    // pivot without moving the pivot.
    const Vector2 pivotPx = anchor + rt->anchoredPosition * parent.scale;
    Frame f;
    f.scale = parent.scale * localScale;
    const Vector2 sizePx = size * f.scale;
    const Vector2 minPx = pivotPx - sizePx * rt->pivot;
    f.screen = {minPx.x, minPx.y, sizePx.x, sizePx.y};
    return f;
}

RectTransform::Frame RectTransform::frame() const {
    return FrameOf(gameObject());
}

RectTransform::Frame RectTransform::parentFrame() const {
    Transform* parent = transform().parent();
    return parent ? FrameOf(parent->gameObject()) : ScreenFrame(world());
}

Rect RectTransform::rect() const {
    Vector2 size;
    if (Canvas* c = RootCanvasOn(gameObject())) {
        size = c->size();
    } else {
        const Frame p = parentFrame();
        size = p.screen.size() / p.scale * (anchorMax - anchorMin) + sizeDelta;
    }
    // The origin is the pivot: width 100 with pivot.x 0.25 spans -25 to 75.
    const Vector2 min = -size * pivot;
    return {min.x, min.y, size.x, size.y};
}

Vector3 RectTransform::localPosition() const {
    if (RootCanvasOn(gameObject())) return Vector3(0);
    const Frame p = parentFrame();
    const Vector2 units = p.screen.size() / p.scale;
    // A parent without a RectTransform counts as pivoted at its centre.
    Vector2 parentPivot{0.5f, 0.5f};
    if (Transform* parent = transform().parent()) {
        if (auto* prt = parent->gameObject().GetComponent<RectTransform>()) parentPivot = prt->pivot;
    }
    // The first term is the parent's minimum corner seen from its pivot: for a parent 200 wide
    // with pivot 0.5, a child anchored at 0 starts from -100.
    const Vector2 anchor = -parentPivot * units + units * Mix(anchorMin, anchorMax, pivot);
    const Vector2 local = anchor + anchoredPosition;
    return {local.x, local.y, 0};
}

void RectTransform::SetLocalPosition(const Vector3& p) {
    const Vector3 now = localPosition();
    // Adding the difference leaves the anchors untouched; z is dropped.
    anchoredPosition += Vector2(p.x - now.x, p.y - now.y);
}

Rect RectTransform::worldRect() const {
    return frame().screen;
}

Vector2 RectTransform::position() const {
    const Rect r = worldRect();
    return r.min() + r.size() * pivot;
}

void RectTransform::SetPosition(Vector2 screen) {
    if (RootCanvasOn(gameObject())) return;  // a root canvas always covers the screen
    const Frame p = parentFrame();
    const Vector2 anchor = p.screen.min() + p.screen.size() * Mix(anchorMin, anchorMax, pivot);
    // Inverts the pivot step of PlaceChild: 30 px from the anchor at scale 2 is stored as 15
    // units.
    anchoredPosition = (screen - anchor) / p.scale;
}

Canvas* RectTransform::canvas() const {
    Canvas* root = nullptr;
    for (Transform* t = &transform(); t; t = t->parent()) {
        // Overwritten on the way up, so the outermost canvas wins over nested ones.
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return root;
}

}  // namespace engine
