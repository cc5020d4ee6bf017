#pragma once
// The platform's input as the game sees it this frame: touches, the mouse, keys by name and
// the named axes. Everything arrives through the Inject* calls (the app's SDL front, the
// autoplay bot, tests): they queue, and the queue is applied at the start of the next frame
// (FramePhase::PlatformInput), so a frame sees one consistent state.
//
// Positions are screen pixels with the origin at the bottom-left corner, y up.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/CursorLockMode.h"
#include "engine/input/PointerChange.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace engine {

class World;

enum MouseButtonBits : unsigned { MouseLeft = 1u << 0, MouseRight = 1u << 1, MouseMiddle = 1u << 2 };

class InputState final : public WorldSystem {
  public:
    explicit InputState(World& world);

    // ---- injection (queued until the next PlatformInput phase) ----
    /// A finger went down, moved, lifted or was cancelled. Finger ids must be small (the
    /// platform front hands out the lowest free index, see FingerIds).
    void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    /// The mouse is at `position` with these buttons held (MouseButtonBits). Marks a mouse present.
    void InjectMouse(Vector2 position, unsigned buttons);
    /// Relative mouse motion (a locked cursor does not move but still turns the view).
    void InjectMouseMotion(Vector2 delta);
    /// A key by name ("e", "escape", "left shift", "up"...; compared without case).
    void InjectKey(std::string_view name, bool down);
    /// Holds the axis at `value` (both raw and smoothed) until released; "Mouse X"/"Mouse Y"
    /// then read `value` every frame.
    void InjectAxis(std::string_view name, float value);
    /// Returns the axis to its keys or mouse.
    void ReleaseAxis(std::string_view name);
    void SetTouchSupported(bool value) { _touchSupported = value; }
    void SetMousePresent(bool value) { _mousePresent = value; }

    // ---- touches ----
    bool touchSupported() const { return _touchSupported; }
    int touchCount() const { return static_cast<int>(_touches.size()); }
    /// Touches in the order they began. Out of range: a default touch with fingerId -1 and phase Canceled.
    Touch GetTouch(int index) const;
    /// The touch of a finger, or null; valid until the next PlatformInput phase.
    const Touch* FindTouch(int fingerId) const;
    const std::vector<Touch>& touches() const { return _touches; }

    // ---- mouse ----
    bool mousePresent() const { return _mousePresent; }
    Vector2 mousePosition() const { return _mousePosition; }
    /// Pixels moved this frame (absolute moves and relative motion together).
    Vector2 mouseDelta() const { return _mouseDelta; }
    /// 0 left, 1 right, 2 middle.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    // ---- keys ----
    bool GetKey(std::string_view name) const;
    /// True only in the frame the key went down.
    bool GetKeyDown(std::string_view name) const;
    /// True only in the frame the key went up.
    bool GetKeyUp(std::string_view name) const;
    bool anyKeyDown() const;

    // ---- axes ----
    /// "Horizontal"/"Vertical": -1..1 from WASD and the arrows, smoothed (sensitivity and
    /// gravity in units per second); "Mouse X"/"Mouse Y": this frame's mouse motion times
    /// mouseSensitivity. Unknown names read 0.
    float GetAxis(std::string_view name) const;
    /// As GetAxis, without smoothing: -1, 0 or 1 for the key axes.
    float GetAxisRaw(std::string_view name) const;
    float mouseSensitivity = 0.1f;
    float axisSensitivity = 3.0f;
    float axisGravity = 3.0f;

    // ---- pointers (for the UI event system) ----
    /// This frame's pointer changes in platform order (touches, and mouse buttons while the mouse is
    /// present).
    const std::vector<PointerChange>& pointerChanges() const { return _changes; }
    /// Current position of a pointer: a touch by finger id, or the mouse for ids -1..-3.
    bool GetPointerPosition(int pointerId, Vector2& out) const;
    /// Whether the pointer is held down now.
    bool IsPointerDown(int pointerId) const;

    // ---- cursor (the game asks, the app honours) ----
    bool cursorVisible() const { return _cursorVisible; }
    void SetCursorVisible(bool value) { _cursorVisible = value; }
    CursorLockMode cursorLockState() const { return _lockState; }
    void SetCursorLockState(CursorLockMode mode) { _lockState = mode; }

    void OnPhase(FramePhase phase) override;

  private:
    enum class Kind : std::uint8_t { Touch, Mouse, Motion, Key, Axis, AxisRelease };
    struct Event {
        Kind kind;
        int id;  // finger id, key index or axis index
        TouchPhase phase;
        Vector2 v;
        unsigned buttons;
        float value;
    };
    struct Key {
        std::string name;  // lower case
        bool held = false, down = false, up = false;
    };
    struct Axis {
        std::string name;
        float raw = 0, value = 0;
        std::optional<float> forced;
    };

    int KeyIndex(std::string_view name) const;
    int InternKey(std::string_view name);
    int AxisIndex(std::string_view name) const;
    int InternAxis(std::string_view name);
    bool Held(int keyIndex) const { return keyIndex >= 0 && _keys[static_cast<size_t>(keyIndex)].held; }
    void BeginFrame();
    void Apply(const Event& e);
    void ApplyTouch(const Event& e);
    void ApplyMouse(const Event& e);
    void UpdateAxes(float dt);

    World& _world;
    std::vector<Event> _queue, _applying;
    std::vector<Touch> _touches;
    std::vector<PointerChange> _changes;
    std::vector<Key> _keys;
    std::vector<Axis> _axes;
    int _kW, _kA, _kS, _kD, _kUp, _kDown, _kLeft, _kRight;
    bool _touchSupported = false;
    bool _mousePresent = false;
    bool _mouseSeen = false;
    Vector2 _mousePosition{0};
    Vector2 _mouseDelta{0};
    unsigned _buttons = 0, _buttonsDown = 0, _buttonsUp = 0;
    bool _cursorVisible = true;
    CursorLockMode _lockState = CursorLockMode::None;
};

}  // namespace engine
