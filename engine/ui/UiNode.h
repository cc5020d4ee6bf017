#pragma once
// Common base of the components the UI layout and the event system look at, so a walk over
// the hierarchy sorts each component with one cast.

#include "engine/core/Component.h"

namespace engine {

class UiNode : public Component {
  public:
    enum class Kind { RectTransform, Canvas, CanvasGroup, Graphic, Selectable, Other };
    virtual Kind uiKind() const = 0;
};

}  // namespace engine
