/*
 * Routes each SDL event into the input state and hands back what the caller must do itself. Mouse
 * and finger positions are converted with the sizes from SetSizes, from a top-left origin to
 * drawable pixels with y up. Real fingers and the mouse acting as one share a single id table, so
 * a touch is followed under one id from press to release. A held mouse finger is cancelled when
 * the mode changes, focus is lost or the app leaves the screen, since its release may not arrive.
 */
#include "app/window/SdlInputMapper.h"

#include <algorithm>
#include <cctype>

#include "engine/input/InputState.h"

namespace app {

using namespace engine;

namespace {
// A platform finger id no SDL touch device uses, for the mouse pretending to be a finger.
constexpr std::int64_t kMouseFinger = -0x4D4F555345;

// Other buttons give 0, which leaves the button mask unchanged when it is set or cleared.
unsigned ButtonBit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseLeft;
        case SDL_BUTTON_RIGHT:
            return MouseRight;
        case SDL_BUTTON_MIDDLE:
            return MouseMiddle;
        default:
            return 0;
    }
}
}  // namespace

// Sizes are kept at 1 or more because the window size is a divisor in the scaling, and a window
// may report 0.
void SdlInputMapper::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
    _windowW = std::max(windowW, 1);
    _windowH = std::max(windowH, 1);
    _drawableW = std::max(drawableW, 1);
    _drawableH = std::max(drawableH, 1);
}

// With an 800x600 window and a 1600x1200 drawable, the point (100, 50) becomes (200, 1100): x
// doubles, and y is flipped to 550 before it doubles.
Vector2 SdlInputMapper::ToScreen(float x, float y) const {
    const float sx = static_cast<float>(_drawableW) / static_cast<float>(_windowW);
    const float sy = static_cast<float>(_drawableH) / static_cast<float>(_windowH);
    return {x * sx, (static_cast<float>(_windowH) - y) * sy};
}

std::string SdlInputMapper::KeyName(SDL_Scancode scancode) {
    const char* raw = SDL_GetScancodeName(scancode);
    std::string name = raw ? raw : "";
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The finger is cancelled before the mode changes, as a later button release would take the
// keyboard path and never end the touch. Capture is dropped too, until SetCaptured turns it on
// again. Setting the current mode again changes nothing, so a drag in progress survives.
void SdlInputMapper::SetMode(InputMode mode, engine::InputState& input) {
    if (mode == _mode) {
        return;
    }
    CancelMouseFinger(input);
    _captured = false;
    _mode = mode;
}

// One event can both fill the action and feed the input: Escape asks for a pause and is injected
// as a key as well. The pause reason has meaning only when pause is set, since it holds a default
// otherwise.
PlatformAction SdlInputMapper::Handle(const SDL_Event& e, InputState& input) {
    PlatformAction action;
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            action.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            action.pause = true;
            action.pauseReason = PauseReason::Background;
            CancelMouseFinger(input);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    action.quit = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    action.pause = true;
                    action.pauseReason = PauseReason::FocusLost;
                    CancelMouseFinger(input);  // its release would go to another window
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    action.pause = true;
                    action.pauseReason = PauseReason::Background;
                    CancelMouseFinger(input);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // SDL can send both events for one resize, so the caller may be told twice; the
                // flag carries no size and only asks for the sizes to be read again.
                case SDL_WINDOWEVENT_RESIZED:
                    action.resized = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.repeat) break;  // held keys stay held; repeats are not presses
            const SDL_Scancode sc = e.key.keysym.scancode;
            if (down && sc == SDL_SCANCODE_F11) action.toggleFullscreen = true;
            if (down && sc == SDL_SCANCODE_F12) action.screenshot = true;
            // The back key of a phone pauses just as Escape does.
            if (down && (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK)) {
                action.pause = true;
                action.pauseReason = PauseReason::Escape;
            }
            const std::string name = KeyName(sc);
            if (!name.empty()) input.InjectKey(name, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(e.button, input);
            break;
        case SDL_MOUSEMOTION:
            HandleMouseMotion(e.motion, input);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e.tfinger, input);
            break;
        default:
            break;
    }
    return action;
}

void SdlInputMapper::HandleMouseButton(const SDL_MouseButtonEvent& e, InputState& input) {
    if (e.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a real finger: the finger counts
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const Vector2 p = ToScreen(static_cast<float>(e.x), static_cast<float>(e.y));
    if (_mode == InputMode::Touch && !_touchScreen) {
        if (e.button != SDL_BUTTON_LEFT) return;
        _mouseFingerAt = p;
        // The flag pairs each Began with a single end: a second press while down is ignored, and
        // so is a release that arrives after the touch was cancelled.
        if (down && !_mouseFingerDown) {
            _mouseFingerDown = true;
            _mouseFingerId = _fingers.Acquire(kMouseFinger);
            input.InjectTouch(_mouseFingerId, TouchPhase::Began, p);
        } else if (!down && _mouseFingerDown) {
            _mouseFingerDown = false;
            input.InjectTouch(_fingers.Release(kMouseFinger), TouchPhase::Ended, p);
        }
        return;
    }
    const unsigned bit = ButtonBit(e.button);
    // A press sets the button's bit and a release clears it. The mask is kept between events
    // because motion is injected together with the buttons still held.
    _buttons = down ? (_buttons | bit) : (_buttons & ~bit);
    input.InjectMouse(p, _buttons);
}

void SdlInputMapper::HandleMouseMotion(const SDL_MouseMotionEvent& e, InputState& input) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    if (_mode == InputMode::Touch && !_touchScreen) {
        // The position is stored even with no button down, but a touch is reported only during a
        // drag; a cancel later uses the last stored point.
        _mouseFingerAt = ToScreen(static_cast<float>(e.x), static_cast<float>(e.y));
        if (_mouseFingerDown) input.InjectTouch(_mouseFingerId, TouchPhase::Moved, _mouseFingerAt);
        return;
    }
    if (_captured) {
        // A captured cursor stands still; its motion is the look input. y up, as on the screen.
        const float sx = static_cast<float>(_drawableW) / static_cast<float>(_windowW);
        const float sy = static_cast<float>(_drawableH) / static_cast<float>(_windowH);
        // Only the distance is scaled here, with no origin to subtract: on a display with two
        // pixels per point, moving 10 points down gives a y of -20.
        input.InjectMouseMotion({static_cast<float>(e.xrel) * sx, -static_cast<float>(e.yrel) * sy});
        return;
    }
    input.InjectMouse(ToScreen(static_cast<float>(e.x), static_cast<float>(e.y)), _buttons);
}

// Positions scale straight to the drawable, without the window size: (0.25, 0.1) on a 1600x1200
// drawable becomes (400, 1080). Real fingers are handled alike in both modes.
void SdlInputMapper::HandleFinger(const SDL_TouchFingerEvent& e, InputState& input) {
    // Finger coordinates are 0..1 of the window, top-left origin.
    const Vector2 p{e.x * static_cast<float>(_drawableW), (1.0f - e.y) * static_cast<float>(_drawableH)};
    const auto platformId = static_cast<std::int64_t>(e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        input.InjectTouch(_fingers.Acquire(platformId), TouchPhase::Began, p);
    } else if (e.type == SDL_FINGERMOTION) {
        int id = _fingers.Find(platformId);
        if (id < 0) {  // its press was lost (it began outside the window): start it here
            id = _fingers.Acquire(platformId);
            input.InjectTouch(id, TouchPhase::Began, p);
        }
        input.InjectTouch(id, TouchPhase::Moved, p);
    } else {
        const int id = _fingers.Release(platformId);
        // A negative id means the finger was not being tracked, so there is no touch to end.
        if (id >= 0) input.InjectTouch(id, TouchPhase::Ended, p);
    }
}

// Ends the touch as Canceled rather than Ended, so it can be told apart from a real release. The
// callers have no mouse position to give, hence the last stored one. With no finger held it does
// nothing, so several pause events in a row cancel only once.
void SdlInputMapper::CancelMouseFinger(InputState& input) {
    if (!_mouseFingerDown) return;
    _mouseFingerDown = false;
    input.InjectTouch(_fingers.Release(kMouseFinger), TouchPhase::Canceled, _mouseFingerAt);
}

}  // namespace app
