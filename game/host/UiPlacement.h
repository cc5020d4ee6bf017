#pragma once
// Widgets built in code (settings rows, caption lines) get their rectangles the way the scene
// files give them: anchors, an anchored position and a size, in canvas units.

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

inline engine::RectTransform* PlaceRect(engine::GameObject& go, const engine::Vector2& anchorMin,
                                        const engine::Vector2& anchorMax, const engine::Vector2& position,
                                        const engine::Vector2& size) {
    auto* rt = go.AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}
