#pragma once
// The action button passes its touches on to the look pad, so a finger that starts on the
// button can also turn the camera.

#include "engine/core/GameObject.h"
#include "engine/serial/Fields.h"
#include "engine/ui/PointerHandlers.h"
#include "game/input/TouchPad.h"

class AcionButton : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
  public:
    static constexpr const char* TypeName = "AcionButton";
    static void Describe(engine::Fields<AcionButton>& f) { f.Add("_touchPad", &AcionButton::_touchPad); }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnDisable() override;

  private:
    engine::Ref<InputSpace::TouchPad> _touchPad;
    engine::PointerEventData* _last = nullptr;
};
