#pragma once
// Marks an element that a layout group above it leaves where it is (an item set apart from the
// grid, placed by its own RectTransform).

#include "engine/core/Component.h"
#include "engine/serial/Fields.h"

namespace engine {

class LayoutElement final : public Component {
  public:
    static constexpr const char* TypeName = "LayoutElement";
    bool ignoreLayout = true;

    static void Describe(Fields<LayoutElement>& f) { f.Add("ignoreLayout", &LayoutElement::ignoreLayout); }
};

}  // namespace engine
