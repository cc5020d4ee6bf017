#pragma once
// The SDL platform front's input half, shared by the desktop window and a phone port: turns
// SDL events into the engine's input injection (touches, mouse, keys) and tells the caller what
// the platform asked for (quit, pause, fullscreen, screenshot). Pure apart from the InputState
// it feeds, so it is tested with synthetic events and no display.
//
// Touch mode: SDL fingers are touches; without a touch screen the left mouse button is finger 0.
// Keyboard mode: keys by name ("w", "up", "e"...), the mouse as the mouse; while the cursor is
// captured, relative motion turns the view.

#include <SDL.h>

#include <string>

#include "engine/input/FingerIds.h"
#include "engine/input/PauseRequest.h"
#include "engine/math/Math.h"

namespace engine {
class InputState;
}

namespace app {

enum class InputMode { Touch, Keyboard };

/// What an event asks of the app besides input.
struct PlatformAction {
    bool quit = false;
    bool pause = false;
    engine::PauseReason pauseReason = engine::PauseReason::Escape;
    bool toggleFullscreen = false;
    bool screenshot = false;
    bool resized = false;
};

class SdlInputMapper {
  public:
    explicit SdlInputMapper(InputMode mode) : _mode(mode) {}

    InputMode mode() const { return _mode; }
    /// Switches mode (the player's setting); a mouse finger held down is lifted first.
    void SetMode(InputMode mode, engine::InputState& input);
    /// Window size in points (what SDL mouse events use) and drawable size in pixels (what the
    /// engine's screen uses); they differ on high-DPI displays.
    void SetSizes(int windowW, int windowH, int drawableW, int drawableH);
    /// With a touch screen the mouse is not turned into a finger.
    void SetTouchScreen(bool present) { _touchScreen = present; }
    /// Keyboard mode: whether the cursor is captured (relative motion) right now.
    void SetCaptured(bool captured) { _captured = captured; }

    PlatformAction Handle(const SDL_Event& event, engine::InputState& input);

    /// The engine's name of a key: SDL's scancode name in lower case ("w", "left shift",
    /// "escape"); layout-independent, so WASD stays where it is on any keyboard. Empty when unknown.
    static std::string KeyName(SDL_Scancode scancode);

    /// A point in window points (top-left origin) in engine screen pixels (bottom-left origin).
    engine::Vector2 ToScreen(float x, float y) const;

  private:
    void HandleMouseButton(const SDL_MouseButtonEvent& e, engine::InputState& input);
    void HandleMouseMotion(const SDL_MouseMotionEvent& e, engine::InputState& input);
    void HandleFinger(const SDL_TouchFingerEvent& e, engine::InputState& input);
    void CancelMouseFinger(engine::InputState& input);

    InputMode _mode;
    engine::FingerIds _fingers;
    bool _touchScreen = false;
    bool _captured = false;
    bool _mouseFingerDown = false;
    int _mouseFingerId = -1;
    engine::Vector2 _mouseFingerAt{0};
    unsigned _buttons = 0;
    int _windowW = 1, _windowH = 1, _drawableW = 1, _drawableH = 1;
};

}  // namespace app
