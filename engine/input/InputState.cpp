/*
 * Turns queued platform events into one frame's view of touches, mouse, keys and axes. Injection
 * calls only append to a queue, apart from registering names and marking the mouse present. In the
 * input phase the previous frame's one-frame flags are cleared, the queue is replayed in order,
 * and the axes are computed last from the resulting keys and mouse motion. Replaying also records
 * a list of pointer changes, so several presses and lifts within one frame survive there even
 * where the per-touch state keeps only the latest.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"

namespace engine {

namespace {
// Compares without case, byte by byte; the unsigned char casts matter because tolower is undefined
// for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Steps towards the target without overshooting: from 0.9 to 1 with step 0.3 gives 1, not 1.2.
float MoveTowards(float v, float target, float step) {
    if (v < target) return std::min(v + step, target);
    return std::max(v - step, target);
}

// Maps button bits 0, 1 and 2 to pointer ids -1, -2 and -3, keeping them apart from finger ids,
// which start at 0. IsPointerDown applies the same formula in reverse.
int MouseButtonPointer(int bit) {
    return -1 - bit;
}
}  // namespace

InputState::InputState(World& world) : _world(world) {
    _queue.reserve(64);
    _applying.reserve(64);
    _touches.reserve(10);
    _changes.reserve(32);
    _kW = InternKey("w");
    _kA = InternKey("a");
    _kS = InternKey("s");
    _kD = InternKey("d");
    _kUp = InternKey("up");
    _kDown = InternKey("down");
    _kLeft = InternKey("left");
    _kRight = InternKey("right");
    // The order is fixed: UpdateAxes treats indices 0 and 1 as key axes and 2 and 3 as mouse axes,
    // so these must be interned before any other axis.
    for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) InternAxis(name);
}

int InputState::KeyIndex(std::string_view name) const {
    for (size_t i = 0; i < _keys.size(); ++i) {
        if (SameName(_keys[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

// Returns the existing index or appends a lower-case entry. Keys are never removed, so an index
// stays valid in queued events and in the cached WASD and arrow members.
int InputState::InternKey(std::string_view name) {
    if (int i = KeyIndex(name); i >= 0) return i;
    Key k;
    k.name.resize(name.size());
    std::transform(name.begin(), name.end(), k.name.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    _keys.push_back(std::move(k));
    return static_cast<int>(_keys.size() - 1);
}

int InputState::AxisIndex(std::string_view name) const {
    for (size_t i = 0; i < _axes.size(); ++i) {
        // Axis names match exactly, case included, unlike key names.
        if (_axes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int InputState::InternAxis(std::string_view name) {
    if (int i = AxisIndex(name); i >= 0) return i;
    Axis a;
    a.name = std::string(name);
    _axes.push_back(std::move(a));
    return static_cast<int>(_axes.size() - 1);
}

void InputState::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    _queue.push_back({Kind::Touch, fingerId, phase, position, 0, 0});
}

void InputState::InjectMouse(Vector2 position, unsigned buttons) {
    _mousePresent = true;
    // The mask keeps the three known buttons, so later bit arithmetic never sees others.
    _queue.push_back({Kind::Mouse, 0, TouchPhase::Moved, position, buttons & 7u, 0});
}

void InputState::InjectMouseMotion(Vector2 delta) {
    _mousePresent = true;
    _queue.push_back({Kind::Motion, 0, TouchPhase::Moved, delta, 0, 0});
}

void InputState::InjectKey(std::string_view name, bool down) {
    if (name.empty()) return;
    // The name is resolved now, so the event carries only an index; the buttons field doubles as
    // the down flag.
    _queue.push_back({Kind::Key, InternKey(name), TouchPhase::Began, Vector2(0), down ? 1u : 0u, 0});
}

void InputState::InjectAxis(std::string_view name, float value) {
    if (name.empty()) return;
    _queue.push_back({Kind::Axis, InternAxis(name), TouchPhase::Began, Vector2(0), 0, value});
}

void InputState::ReleaseAxis(std::string_view name) {
    const int i = AxisIndex(name);
    // Only looks the name up, so releasing an unknown axis creates nothing. An injection still
    // waiting in the queue has already registered its name, so a release after it is found and
    // applied in order.
    if (i >= 0) _queue.push_back({Kind::AxisRelease, i, TouchPhase::Began, Vector2(0), 0, 0});
}

Touch InputState::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        Touch none;
        none.fingerId = -1;
        none.phase = TouchPhase::Canceled;
        return none;
    }
    return _touches[static_cast<size_t>(index)];
}

const Touch* InputState::FindTouch(int fingerId) const {
    for (const Touch& t : _touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

bool InputState::GetMouseButton(int b) const {
    // The range test comes first because shifting by a negative or too large count is undefined.
    return b >= 0 && b < 3 && (_buttons >> b) & 1u;
}
bool InputState::GetMouseButtonDown(int b) const {
    return b >= 0 && b < 3 && (_buttonsDown >> b) & 1u;
}
bool InputState::GetMouseButtonUp(int b) const {
    return b >= 0 && b < 3 && (_buttonsUp >> b) & 1u;
}

bool InputState::GetKey(std::string_view name) const {
    const int i = KeyIndex(name);
    return i >= 0 && _keys[static_cast<size_t>(i)].held;
}
bool InputState::GetKeyDown(std::string_view name) const {
    const int i = KeyIndex(name);
    return i >= 0 && _keys[static_cast<size_t>(i)].down;
}
bool InputState::GetKeyUp(std::string_view name) const {
    const int i = KeyIndex(name);
    return i >= 0 && _keys[static_cast<size_t>(i)].up;
}
bool InputState::anyKeyDown() const {
    // Mouse button presses count as keys here.
    return std::any_of(_keys.begin(), _keys.end(), [](const Key& k) { return k.down; }) || _buttonsDown != 0;
}

float InputState::GetAxis(std::string_view name) const {
    const int i = AxisIndex(name);
    return i >= 0 ? _axes[static_cast<size_t>(i)].value : 0.0f;
}

float InputState::GetAxisRaw(std::string_view name) const {
    const int i = AxisIndex(name);
    return i >= 0 ? _axes[static_cast<size_t>(i)].raw : 0.0f;
}

bool InputState::GetPointerPosition(int pointerId, Vector2& out) const {
    if (pointerId < 0) {
        // Ids -1 to -3 share the one mouse position; lower ids belong to no button.
        if (!_mousePresent || pointerId < -3) return false;
        out = _mousePosition;
        return true;
    }
    if (const Touch* t = FindTouch(pointerId)) {
        out = t->position;
        return true;
    }
    return false;
}

bool InputState::IsPointerDown(int pointerId) const {
    // Id -2 becomes button 1; id -4 becomes 3, which GetMouseButton rejects as false.
    if (pointerId < 0) return GetMouseButton(-1 - pointerId);
    const Touch* t = FindTouch(pointerId);
    // A lifted finger stays listed until the next frame, so being found is not enough to count as
    // down.
    return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}

// Resets what lasts a single frame. Held keys, held buttons and the mouse position carry over,
// since the platform reports only changes to them.
void InputState::BeginFrame() {
    // Lifted fingers are reported for one frame, then leave the list.
    _touches.erase(std::remove_if(_touches.begin(), _touches.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   _touches.end());
    for (Touch& t : _touches) {
        // A finger that sends nothing this frame then reads as stationary with no motion.
        t.phase = TouchPhase::Stationary;
        t.delta = Vector2(0);
    }
    for (Key& k : _keys) k.down = k.up = false;
    _buttonsDown = _buttonsUp = 0;
    _mouseDelta = Vector2(0);
    _changes.clear();
}

// Applies one touch event to the finger's entry and logs the change. Moves and lifts for a finger
// that is unknown or already lifted are dropped, so they log nothing.
void InputState::ApplyTouch(const Event& e) {
    Touch* t = nullptr;
    for (Touch& x : _touches) {
        if (x.fingerId == e.id) t = &x;
    }
    switch (e.phase) {
        case TouchPhase::Began:
            if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
                // Began twice: the platform lost the lift. Cancel the old press (no click), start anew.
                _changes.push_back({e.id, TouchPhase::Canceled, t->position});
            }
            // An entry lifted earlier in this frame is reused, which keeps one entry per finger
            // id; its lift remains in the change list.
            if (!t) {
                _touches.push_back({});
                t = &_touches.back();
            }
            *t = Touch{e.id, e.v, Vector2(0), e.v, TouchPhase::Began};
            _changes.push_back({e.id, TouchPhase::Began, e.v});
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
            if (e.v == t->position) return;
            // Deltas add up over the frame: moves from x 10 to 14 and then to 20 give 10.
            t->delta += e.v - t->position;
            t->position = e.v;
            // A finger that began this frame keeps that phase even if it also moved, so the game
            // does not miss the start.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            _changes.push_back({e.id, TouchPhase::Moved, e.v});
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
            // The lift may arrive at a new place; that last step goes into the delta without a
            // separate Moved change.
            t->delta += e.v - t->position;
            t->position = e.v;
            t->phase = e.phase;
            _changes.push_back({e.id, e.phase, e.v});
            break;
    }
}

void InputState::ApplyMouse(const Event& e) {
    // The first position is where the mouse already was, not a jump from the corner.
    if (!_mouseSeen) _mousePosition = e.v;
    _mouseSeen = true;
    const bool moved = e.v != _mousePosition;
    _mouseDelta += e.v - _mousePosition;
    _mousePosition = e.v;
    // Held buttons drag first, then presses and releases happen at the new place.
    if (moved) {
        for (int b = 0; b < 3; ++b) {
            // Only buttons held both before and after this event drag; one pressed or released by
            // it is reported below.
            if ((_buttons >> b) & (e.buttons >> b) & 1u)
                _changes.push_back({MouseButtonPointer(b), TouchPhase::Moved, e.v});
        }
    }
    // Going from buttons 1 to 2 gives pressed 2 and released 1.
    const unsigned pressed = e.buttons & ~_buttons;
    const unsigned released = _buttons & ~e.buttons;
    for (int b = 0; b < 3; ++b) {
        if ((pressed >> b) & 1u) _changes.push_back({MouseButtonPointer(b), TouchPhase::Began, e.v});
        if ((released >> b) & 1u) _changes.push_back({MouseButtonPointer(b), TouchPhase::Ended, e.v});
    }
    // Accumulated with OR, so a click that starts and ends within one frame reads as both down and
    // up, though no longer held.
    _buttonsDown |= pressed;
    _buttonsUp |= released;
    _buttons = e.buttons;
}

void InputState::Apply(const Event& e) {
    switch (e.kind) {
        case Kind::Touch:
            ApplyTouch(e);
            break;
        case Kind::Mouse:
            ApplyMouse(e);
            break;
        case Kind::Motion:
            // Relative motion turns the view but leaves the position alone and logs no pointer
            // change.
            _mouseDelta += e.v;
            break;
        case Kind::Key: {
            Key& k = _keys[static_cast<size_t>(e.id)];
            // Repeated downs of a held key are ignored, so key repeat does not raise the down flag
            // again.
            if (e.buttons && !k.held) {
                k.held = k.down = true;
            } else if (!e.buttons && k.held) {
                k.held = false;
                k.up = true;
            }
            break;
        }
        case Kind::Axis:
            _axes[static_cast<size_t>(e.id)].forced = e.value;
            break;
        case Kind::AxisRelease:
            _axes[static_cast<size_t>(e.id)].forced.reset();
            // Clears the forced value at once. Key axes then ramp up from 0, mouse axes are
            // recomputed this frame, and other axes stay at 0.
            _axes[static_cast<size_t>(e.id)].raw = _axes[static_cast<size_t>(e.id)].value = 0;
            break;
    }
}

void InputState::UpdateAxes(float dt) {
    // Opposite keys cancel: D with the left arrow gives 1 - 1 = 0, while D with the right arrow
    // still gives 1.
    const float h = static_cast<float>((Held(_kD) || Held(_kRight)) - (Held(_kA) || Held(_kLeft)));
    const float v = static_cast<float>((Held(_kW) || Held(_kUp)) - (Held(_kS) || Held(_kDown)));
    for (size_t i = 0; i < _axes.size(); ++i) {
        Axis& a = _axes[i];
        if (a.forced) {
            a.raw = a.value = *a.forced;
            continue;
        }
        if (i <= 1) {
            a.raw = i == 0 ? h : v;
            // Reversing snaps through zero, as keyboard axes usually do.
            if (a.raw != 0 && a.value * a.raw < 0) a.value = 0;
            // At sensitivity 3 and a step of 0.1 s, a held key moves the value from 0 to 0.3.
            // Reversing from 0.8 to -1 starts at 0 and gives -0.3. With no key held, gravity sets
            // the rate back to 0.
            a.value = MoveTowards(a.value, a.raw, (a.raw != 0 ? axisSensitivity : axisGravity) * dt);
        } else if (i <= 3) {
            // Mouse axes are not smoothed and take the whole frame's motion, so they must run
            // after the events are applied.
            a.raw = a.value = (i == 2 ? _mouseDelta.x : _mouseDelta.y) * mouseSensitivity;
        }
    }
}

void InputState::OnPhase(FramePhase phase) {
    if (phase != FramePhase::PlatformInput) return;
    // Must precede applying the events, or their fresh down flags and deltas would be wiped.
    BeginFrame();
    // Swap out first: nothing injected while applying can be lost or applied twice.
    _applying.swap(_queue);
    for (const Event& e : _applying) Apply(e);
    // Leaves an empty buffer for the next swap while keeping its capacity, so the two vectors
    // trade storage instead of reallocating each frame.
    _applying.clear();
    UpdateAxes(_world.clock().unscaledDeltaTime);
}

}  // namespace engine
