/*
 * Registers each concrete UI component type with the given registry, one explicit call per type,
 * so a new type needs its own line here.
 */
#include "engine/ui/UiComponents.h"

#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Graphic and Selectable are left out: they have no TypeName or Describe, and derived types list
// their fields.
void RegisterUiComponents(ComponentRegistry& r) {
    r.Register<Canvas>();
    r.Register<RectTransform>();
    r.Register<CanvasGroup>();
    r.Register<Image>();
    r.Register<Text>();
    r.Register<Button>();
    r.Register<Toggle>();
    r.Register<GridLayoutGroup>();
    r.Register<LayoutElement>();
}

}  // namespace engine
