/*
 * Measures time per section with a stack of open sections: each switch charges the time since the
 * previous one to the section on top.
 */
#include "engine/core/FrameProfile.h"

namespace engine {

void FrameProfile::Charge(Clock::time_point now) {
    if (_depth > 0)
        _spent[static_cast<std::size_t>(_open[static_cast<std::size_t>(_depth - 1)])] +=
            std::chrono::duration<double>(now - _since).count();
    _since = now;
}

void FrameProfile::Enter(FrameSection section) {
    if (_depth == kDepth) {
        ++_overflow;
        return;
    }
    // Charging before the push bills the outer section: Logic for 3 ms, Navigation for 2 ms, then
    // Logic for 1 ms gives Logic 4 and Navigation 2.
    Charge(Clock::now());
    _open[static_cast<std::size_t>(_depth++)] = section;
}

void FrameProfile::Leave() {
    // Leaves are matched first to the sections that didn't fit on the stack.
    if (_overflow > 0) {
        --_overflow;
        return;
    }
    if (_depth == 0) return;  // turned on inside an open section
    Charge(Clock::now());
    --_depth;
}

std::array<double, kFrameSections> FrameProfile::TakeFrame() {
    // Splits a section still open at the frame's end between both frames.
    if (_depth > 0) Charge(Clock::now());
    const auto spent = _spent;
    _spent = {};
    return spent;
}

void FrameProfile::RecordSceneLoad(const std::string& name, double seconds) {
    if (_enabled) _loads.push_back({name, seconds});
}

}  // namespace engine
