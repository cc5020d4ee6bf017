#pragma once

#include "engine/math/Color.h"

namespace engine::gl {

/// How the world is lit and fogged; the app may change these between frames.
struct RenderSettings {
    Color ambient{0.05f, 0.05f, 0.06f, 1};  ///< added to every lit surface (a dark house)
    /// Exponential-squared fog towards the camera's background colour: 1/e of a surface's own
    /// colour is left at 1/fogDensity world units.
    float fogDensity = 0.06f;
    int maxLights = 8;       ///< nearest to the camera win; at most 8
    float specular = 0.15f;  ///< Blinn-Phong highlight strength (white)
    float shininess = 32.0f;
    /// The world draws at this fraction of the output resolution (0.1 to 1) and is scaled up;
    /// the HUD always draws at full resolution.
    float renderScale = 1.0f;
};

}  // namespace engine::gl
