#pragma once

namespace autoplay {

/// What the bot is busy with inside a level.
enum class PilotTask { Objective, Hide, Flee, Disarm };

}  // namespace autoplay
