#pragma once
// The game in a desktop window: SDL2 window and GL context, the frame loop at the game's target
// frame rate with a capped delta, input from SDL, the renderer, screenshots, and a clean exit
// that saves the preference store.

#include <string>

#include "app/HeadlessRunner.h"
#include "app/window/SdlInputMapper.h"

namespace app {

struct WindowOptions {
    int width = 1280, height = 720;  ///< window size in points
    bool fullscreen = false;
    InputMode input = InputMode::Touch;
    std::string screenshot;  ///< when set: render `frames` frames, write this PNG, exit
    int frames = -1;         ///< frames to run before exiting; -1 = until the window closes
    /// Longest frame delta the game sees, seconds: a stall (a drag of the window, a slow
    /// load) must not fast-forward the game.
    float maxDelta = 0.1f;
    /// The world's resolution as a fraction of the window's (the HUD stays sharp); 0 = half on
    /// a software rasteriser, full on a GPU.
    float renderScale = 0.0f;
};

/// Reads "WxH" (e.g. "1280x720"); empty on success, else what is wrong.
std::string ParseWindowSize(const std::string& text, int& width, int& height);

/// Runs until the window closes (or the frames are done); returns the exit code (0 clean,
/// 1 when the window, GL or the content cannot be brought up).
int RunWindow(const RunOptions& run, const WindowOptions& window);

}  // namespace app
