#pragma once
// Where a frame's time goes: logic, physics, navigation and rendering, measured only when a
// run asks for it (--stats). Sections nest; time is charged to the innermost open one, so a
// path query made from a component's Update counts as navigation, not logic.

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

enum class FrameSection { Logic, Physics, Navigation, Rendering };
inline constexpr std::size_t kFrameSections = 4;

class FrameProfile {
  public:
    using Clock = std::chrono::steady_clock;

    /// Off by default: then a Scope costs one test and nothing is recorded.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool on) { _enabled = on; }

    /// Opens `section` until the matching Leave; the time until then is charged to it.
    void Enter(FrameSection section);
    void Leave();

    /// Seconds charged to each section since the last TakeFrame; zeroes them.
    std::array<double, kFrameSections> TakeFrame();

    struct SceneLoad {
        std::string name;
        double seconds;  ///< building the scene, its creation callbacks and what runs when it is loaded
    };
    /// Every scene load while enabled, in order.
    const std::vector<SceneLoad>& sceneLoads() const { return _loads; }
    void RecordSceneLoad(const std::string& name, double seconds);

    /// Opens a section for its lifetime when the profile is on.
    class Scope {
      public:
        Scope(FrameProfile& profile, FrameSection section)
            : _profile(profile.enabled() ? &profile : nullptr) {
            if (_profile) _profile->Enter(section);
        }
        ~Scope() {
            if (_profile) _profile->Leave();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        FrameProfile* _profile;
    };

  private:
    void Charge(Clock::time_point now);

    bool _enabled = false;
    static constexpr int kDepth = 16;
    std::array<FrameSection, kDepth> _open{};
    int _depth = 0;
    int _overflow = 0;  // sections opened past kDepth (charged to the one below)
    Clock::time_point _since{};
    std::array<double, kFrameSections> _spent{};
    std::vector<SceneLoad> _loads;
};

}  // namespace engine
