/*
 * Paints a padlock into a fresh 128 by 128 RGBA sprite from a distance field, then blends the
 * item's image over the lock's body. The lock is drawn first because the blend reads the pixels
 * already there. Without a usable item image the plain lock is returned.
 */
#include "game/interaction/LockedIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int Size = 128;
constexpr int ItemSize = 72;
// The lock's body centre, where the item sits.
constexpr int ItemCentreX = Size / 2, ItemCentreY = 83;
constexpr std::uint8_t LockGrey = 150;

// Signed distance to a rounded box: negative inside, zero on the edge, positive outside. The half
// extents hx and hy include the rounding.
float Box(float x, float y, float cx, float cy, float hx, float hy, float round) {
    const float dx = std::fabs(x - cx) - hx + round, dy = std::fabs(y - cy) - hy + round;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - round;
}

// The lock's distance field in a square from -1 to 1, y up: a body and its shackle.
float Lock(float x, float y) {
    const float body = Box(x, y, 0, -0.3f, 0.62f, 0.45f, 0.08f);
    // A ring of radius 0.4 and half thickness 0.1; the max below cuts it off under y = 0.15, which
    // is the body's top edge (-0.3 + 0.45).
    const float ring = std::fabs(std::hypot(x, y - 0.15f) - 0.4f) - 0.1f;
    return std::min(body, std::max(ring, 0.15f - y));
}

void DrawLock(std::vector<std::uint8_t>& rgba) {
    rgba.assign(static_cast<size_t>(Size * Size * 4), 0);
    const float pixel = 2.0f / Size;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * pixel - 1,
                        v = 1 - (static_cast<float>(y) + 0.5f) * pixel;
            const float cover = std::clamp(0.5f - Lock(u, v) / pixel, 0.0f, 1.0f);  // one pixel of soft edge
            std::uint8_t* d = &rgba[static_cast<size_t>((y * Size + x) * 4)];
            // Grey goes into transparent pixels too, so soft edges blend towards grey and not
            // black.
            d[0] = d[1] = d[2] = LockGrey;
            d[3] = static_cast<std::uint8_t>(std::lround(cover * 255));
        }
    }
}

}  // namespace

std::shared_ptr<const engine::Sprite> LockedIcon(const std::shared_ptr<const engine::Sprite>& item) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = item ? "locked:" + item->name : "locked";
    sprite->size = {Size, Size};
    DrawLock(sprite->pixels);
    // A null item gives 0 by 0, so the check below returns before it reads item->pixels.
    const int w = item ? static_cast<int>(item->size.x) : 0, h = item ? static_cast<int>(item->size.y) : 0;
    // Only an image can be copied; a drawn icon leaves the lock alone.
    if (w <= 0 || h <= 0 || item->pixels.size() < static_cast<size_t>(w * h * 4)) {
        return sprite;
    }
    const std::vector<std::uint8_t>& from = item->pixels;
    const int left = ItemCentreX - ItemSize / 2, top = ItemCentreY - ItemSize / 2;
    for (int y = 0; y < ItemSize; ++y) {
        for (int x = 0; x < ItemSize; ++x) {
            const int dx = left + x, dy = top + y;
            if (dx < 0 || dy < 0 || dx >= Size || dy >= Size) continue;
            // Nearest-pixel scaling: for w = 36, x = 71 reads column 35, so the index stays below
            // w.
            const int sx = x * w / ItemSize, sy = y * h / ItemSize;
            const std::uint8_t* s = &from[static_cast<size_t>((sy * w + sx) * 4)];
            std::uint8_t* d = &sprite->pixels[static_cast<size_t>((dy * Size + dx) * 4)];
            const float a = static_cast<float>(s[3]) / 255.f;
            for (int c = 0; c < 3; ++c) {
                d[c] = static_cast<std::uint8_t>(static_cast<float>(s[c]) * a +
                                                 static_cast<float>(d[c]) * (1 - a));
            }
            // The larger alpha wins, so parts of the item that reach past the lock stay visible.
            d[3] = std::max(d[3], s[3]);
        }
    }
    return sprite;
}
