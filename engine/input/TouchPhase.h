/*
 * Lists the stages a touch or pointer change can be in.
 */
#pragma once

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

}  // namespace engine
