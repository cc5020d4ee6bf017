#pragma once
// Forwards the scanner's look-at and look-away to the real focusable on the same object.

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "game/interaction/IFocusable.h"

class FocusableObject : public engine::Component, public IFocusable {
  public:
    static constexpr const char* TypeName = "FocusableObject";
    static void Describe(engine::Fields<FocusableObject>& f);

    /// Registers the real focusable, a component; it is forgotten when that component goes.
    void SetFocusableObject(IFocusable* focusable);
    IFocusable* focusableObject() const { return _focusableObject.get(); }

    void OnFocus() override;
    void OnFocusLost() override;

  private:
    engine::Ref<IFocusable> _focusableObject;
};
