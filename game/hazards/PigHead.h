#pragma once
// A pig's head that shows up when the quest step on the same object completes.

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"

class PigHead : public engine::Component {
  public:
    static constexpr const char* TypeName = "PigHead";
    static void Describe(engine::Fields<PigHead>& f);

    void Start() override;
    /// The head, as the scene links it.
    void SetHead(engine::GameObject* head) { _pigHead = head; }

  private:
    engine::Ref<engine::GameObject> _pigHead;
};
