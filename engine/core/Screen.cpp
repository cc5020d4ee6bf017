/*
 * Stores the resolution with its limits applied, so 0 x 600 becomes 1 x 600 and a negative dpi
 * becomes 0.
 */
#include "engine/core/Screen.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

void Screen::SetResolution(int width, int height, float dpi) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    _dpi = std::max(0.0f, dpi);
}

Screen& Screen::Current() {
    return World::Current().Get<Screen>();
}

}  // namespace engine
