#pragma once

namespace engine {

/// What the game asks of the mouse cursor; the app honours it.
enum class CursorLockMode { None, Locked, Confined };

}  // namespace engine
