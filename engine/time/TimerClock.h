#pragma once

namespace engine {

/// Which clock a timer or tween counts: game time (stands still at time scale 0) or wall time.
enum class TimerClock { Game, Unscaled };

}  // namespace engine
