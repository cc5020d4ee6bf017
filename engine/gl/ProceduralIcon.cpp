/*
 * Draws small named icons by measuring, at each pixel centre, the signed distance to a shape and
 * turning it into alpha. The helpers return a distance that is negative inside; Shape combines
 * them, with min joining two shapes, max keeping their overlap and max with a negated distance
 * cutting one out. RasterizeIcon maps pixels to the shape square and writes the result.
 */
#include "engine/gl/ProceduralIcon.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}
float Ring(float x, float y, float r, float width) {
    return std::fabs(std::hypot(x, y) - r) - width;
}
float Box(float x, float y, float cx, float cy, float hx, float hy, float round = 0) {
    // The box is shrunk by `round` and the distance then reduced by it, so corners become arcs
    // while the outer size stays hx by hy. The second term of the sum gives the depth inside,
    // where the first is zero.
    const float dx = std::fabs(x - cx) - hx + round, dy = std::fabs(y - cy) - hy + round;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - round;
}
// Signed distance to a triangle (a, b, c), inside negative.
float Triangle(float x, float y, const float* p) {
    float d = 1e9f, s = 1;
    for (int i = 0, j = 2; i < 3; j = i++) {
        const float ex = p[2 * j] - p[2 * i], ey = p[2 * j + 1] - p[2 * i + 1];
        const float wx = x - p[2 * i], wy = y - p[2 * i + 1];
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
        const bool c1 = y >= p[2 * i + 1], c2 = y<p[2 * j + 1], c3 = ex * wy> ey * wx;
        // Each edge that a ray from the point crosses flips the sign, so an odd number means
        // inside, whichever way round the corners are listed. No two corners may coincide, as t
        // divides by the squared edge length.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * d;
}

// Shapes in a square from -1 to 1, y up.
float Shape(std::string_view name, float x, float y) {
    if (name == "circle" || name == "dot" || name == "knob") return Circle(x, y, 0, 0, 0.9f);
    if (name == "ring" || name == "joystick" || name == "base") return Ring(x, y, 0.85f, 0.08f);
    if (name == "pause") return std::min(Box(x, y, -0.35f, 0, 0.18f, 0.7f), Box(x, y, 0.35f, 0, 0.18f, 0.7f));
    if (name == "arrow") {
        const float t[] = {0, 0.9f, -0.7f, -0.1f, 0.7f, -0.1f};
        return std::min(Triangle(x, y, t), Box(x, y, 0, -0.45f, 0.25f, 0.4f));
    }
    if (name == "heart") {
        const float t[] = {-0.86f, 0.22f, 0.86f, 0.22f, 0, -0.85f};
        return std::min(
            {Circle(x, y, -0.42f, 0.35f, 0.45f), Circle(x, y, 0.42f, 0.35f, 0.45f), Triangle(x, y, t)});
    }
    if (name == "eye") {
        // Two large circles overlap in a lens: at x = 0 it reaches y = 1.3 - 0.9 = 0.4 up and
        // down. The pupil is then cut out as a hole.
        const float lens = std::max(Circle(x, y, 0, -0.9f, 1.3f), Circle(x, y, 0, 0.9f, 1.3f));
        return std::max(lens, -Circle(x, y, 0, 0, 0.3f));
    }
    if (name == "ear") {
        const float outer = Ring(x / 0.8f, (y - 0.15f) / 0.95f, 0.7f, 0.14f);
        const float cut = Box(x, y, -0.55f, -0.55f, 0.45f, 0.45f);
        return std::min(std::max(outer, -cut), Circle(x, y, 0.05f, 0.1f, 0.18f));
    }
    if (name == "hand") {
        float d = Box(x, y, 0, -0.35f, 0.5f, 0.45f, 0.15f);
        for (int i = 0; i < 4; ++i)
            d = std::min(d, Box(x, y, -0.375f + 0.25f * static_cast<float>(i), 0.35f, 0.09f, 0.45f, 0.09f));
        return std::min(d, Box(x, y, -0.68f, -0.2f, 0.1f, 0.35f, 0.1f));
    }
    if (name == "cross" || name == "close") {
        const float c = 0.7071f;
        // Turning the point by 45 degrees lets two upright bars form the diagonal cross.
        const float u = (x + y) * c, v = (x - y) * c;
        return std::min(Box(u, v, 0, 0, 0.85f, 0.14f), Box(u, v, 0, 0, 0.14f, 0.85f));
    }
    return Box(x, y, 0, 0, 0.85f, 0.85f, 0.2f);
}

}  // namespace

void RasterizeIcon(std::string_view name, int w, int h, std::vector<std::uint8_t>& rgba) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    const float px = 2.0f / static_cast<float>(std::min(w, h));  // one pixel in shape units
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(w) * 2 - 1;
            const float y = 1 - (static_cast<float>(j) + 0.5f) / static_cast<float>(h) * 2;
            const float d = Shape(name, x, y);
            // For a 64 × 64 icon px is 0.03125. A centre right on the outline gets 0.5 and is
            // stored as 128; half a pixel further in it is opaque, half a pixel out it is clear.
            const float a = std::clamp(0.5f - d / px, 0.0f, 1.0f);  // one pixel of smoothing
            std::uint8_t* p =
                &rgba[(static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)) * 4];
            // White even where alpha is 0, so filtering a scaled icon does not pull dark colour
            // into its edges.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        }
    }
}

}  // namespace engine::gl
