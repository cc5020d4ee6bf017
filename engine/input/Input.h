#pragma once
// Static facade over the InputState of the world running the frame, so game code reads
// `Input::GetKeyDown("e")`.

#include <string_view>

#include "engine/input/InputState.h"

namespace engine {

class Input {
  public:
    static InputState& state();
    static bool GetKey(std::string_view name) { return state().GetKey(name); }
    static bool GetKeyDown(std::string_view name) { return state().GetKeyDown(name); }
    static bool GetKeyUp(std::string_view name) { return state().GetKeyUp(name); }
    static float GetAxis(std::string_view name) { return state().GetAxis(name); }
    static float GetAxisRaw(std::string_view name) { return state().GetAxisRaw(name); }
    static int touchCount() { return state().touchCount(); }
    static Touch GetTouch(int index) { return state().GetTouch(index); }
    static bool touchSupported() { return state().touchSupported(); }
    static bool mousePresent() { return state().mousePresent(); }
    static Vector2 mousePosition() { return state().mousePosition(); }
    static bool GetMouseButton(int b) { return state().GetMouseButton(b); }
    static bool GetMouseButtonDown(int b) { return state().GetMouseButtonDown(b); }
    static bool GetMouseButtonUp(int b) { return state().GetMouseButtonUp(b); }
};

/// The cursor as the game wants it; the app shows, hides and captures the real one.
class Cursor {
  public:
    static bool visible() { return Input::state().cursorVisible(); }
    static void SetVisible(bool v) { Input::state().SetCursorVisible(v); }
    static CursorLockMode lockState() { return Input::state().cursorLockState(); }
    static void SetLockState(CursorLockMode m) { Input::state().SetCursorLockState(m); }
};

}  // namespace engine
