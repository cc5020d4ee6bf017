#pragma once
// A push button: a press and a release over it call the onClick listeners, unless it is not
// interactable (see Selectable).

#include "engine/serial/Fields.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    static constexpr const char* TypeName = "Button";

    UiEvent<> onClick;

    static void Describe(Fields<Button>& f) {
        f.Add<bool>("interactable", &Button::interactable)
            .Add<Ref<Graphic>>("targetGraphic", &Button::targetGraphic);
    }

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
