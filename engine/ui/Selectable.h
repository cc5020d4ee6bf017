#pragma once
// Base of the widgets a player operates (buttons, toggles). Interactable only when its own flag
// is set, it is active and enabled, and every canvas group above it allows interaction.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiNode.h"

namespace engine {

class Selectable : public UiNode, public IPointerDownHandler, public IPointerUpHandler {
  public:
    bool interactable = true;
    /// Highlighted for the keyboard (drawn brighter).
    bool focused = false;
    /// The graphic that shows this widget (drawn dimmed while not interactable); may be null.
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    /// Held down by a pointer right now.
    bool isPressed() const { return _pressed; }
    /// The widget and its labels draw darker while pressed and dimmed while not interactable.
    Kind uiKind() const override { return Kind::Selectable; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override { _pressed = false; }

  private:
    bool _pressed = false;
};

}  // namespace engine
