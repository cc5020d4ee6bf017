#pragma once
// Holds the window's frame rate: the game's target rate when vsync does not pace the frames,
// a low rate while the game is paused or the window is in the background. Pure timing
// arithmetic (the caller sleeps), so it is tested without a display.

namespace app {

class FramePacer {
  public:
    static constexpr int kDefaultRate = 60;  ///< frames per second when the game sets no target
    static constexpr int kIdleRate = 15;     ///< paused or unfocused: enough for the pause panel

    /// `vsyncAsked`: the driver accepted a swap interval; `refreshRate`: the display's, in Hz
    /// (0 when unknown). Vsync is trusted until the frames prove it does not pace them.
    FramePacer(bool vsyncAsked, int refreshRate);

    /// Called once a frame after the swap, with a monotonic time `now` in seconds; returns the
    /// seconds to sleep before the next frame (0: go on at once). `targetFrameRate` <= 0 means
    /// the default; `idle` selects the low rate.
    double AfterFrame(double now, int targetFrameRate, bool idle);

    /// False once frames came faster than the display could show them with vsync.
    bool vsyncInForce() const { return _vsync; }
    /// The rate the last frame was held to, in frames per second (0: vsync paced it).
    int heldRate() const { return _held; }

  private:
    bool _vsync;
    int _refresh;
    int _held = 0;
    double _next = -1;         // when the next frame may start
    double _windowStart = -1;  // the second in which frames are counted to check vsync
    int _windowFrames = 0;
};

}  // namespace app
