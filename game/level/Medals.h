#pragma once
// Shows a medal object once the quest step on the same object completes.

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"

class Medals : public engine::Component {
  public:
    static constexpr const char* TypeName = "Medals";
    static void Describe(engine::Fields<Medals>& f);

    void Start() override;

    /// The medal to show; hidden until the quest completes.
    engine::Ref<engine::GameObject> MedalsObject;
};
