/*
 * Works out a canvas's scale and size from the screen, finds the top of a canvas chain and keeps
 * the EventSystem's canvas list in step with enabling and disabling.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// The blend is done on logarithms, so doubling one side and halving the other cancel out at 0.5. A
// 3840x1080 screen against 1920x1080 gives logs 1 and 0, hence 2^0.5, about 1.41, where a plain
// average would give 1.5. The floor of 0.001 keeps size() from dividing by zero, and a reference
// side of 0 or less falls back to 1.
float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(constantScaleFactor, 1e-3f);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const Screen& s = world().Get<Screen>();
    const float logW = std::log2(static_cast<float>(s.width()) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(s.height()) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::max(std::exp2(logW + (logH - logW) * match), 1e-3f);
}

Vector2 Canvas::size() const {
    const Screen& s = world().Get<Screen>();
    return Vector2(static_cast<float>(s.width()), static_cast<float>(s.height())) / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

// Does not stop at the first canvas found: each one higher up replaces the last, so the outermost
// wins.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return root;
}

void Canvas::OnEnable() {
    world().Get<EventSystem>().Register(this);
}
void Canvas::OnDisable() {
    world().Get<EventSystem>().Unregister(this);
}

}  // namespace engine
