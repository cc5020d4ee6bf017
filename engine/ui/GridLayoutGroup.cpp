/*
 * Works in two passes: the first counts the children taking part, to size and centre the grid; the
 * second gives each a cell by running index, so skipped children leave no gap.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// A disabled LayoutElement has no say: its object is laid out like the others.
bool InLayout(const GameObject& go) {
    const auto* element = go.GetComponent<LayoutElement>();
    return go.activeSelf() && !(element && element->enabled() && element->ignoreLayout);
}
}  // namespace

void GridLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    const float width = self ? self->rect().width : 0.f;
    int columns = constraintCount;
    if (columns <= 0) {
        const float step = cellSize.x + spacing.x;
        // A row of n cells has n - 1 gaps, hence the extra spacing: width 350, cells of 100 and
        // spacing 10 give floor(360 / 110) = 3.
        columns = step > 0 ? static_cast<int>(std::floor((width + spacing.x) / step)) : 1;
    }
    columns = std::max(columns, 1);

    int active = 0;
    for (Transform* child : transform().children()) {
        active += InLayout(child->gameObject()) ? 1 : 0;
    }
    // With fewer children than columns, the single short row is centred; a partly filled last row
    // still starts at the left.
    const int used = std::min(columns, std::max(active, 1));
    const float gridWidth = used * cellSize.x + (used - 1) * spacing.x;
    const float left = (width - gridWidth) * 0.5f;

    int i = 0;
    for (Transform* child : transform().children()) {
        if (!InLayout(child->gameObject())) {
            continue;
        }
        auto* rt = child->gameObject().GetComponent<RectTransform>();
        if (!rt) {
            continue;
        }
        const int row = i / columns;
        const int column = i % columns;
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta = cellSize;
        rt->anchoredPosition = {left + column * (cellSize.x + spacing.x),
                                -(paddingTop + row * (cellSize.y + spacing.y))};
        ++i;
    }
}

}  // namespace engine
