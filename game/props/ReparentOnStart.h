#pragma once
// Moves its object under `NewPrent` on its first frame, keeping its world pose.

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"

class ReparentOnStart : public engine::Component {
  public:
    static constexpr const char* TypeName = "ReparentOnStart";
    static void Describe(engine::Fields<ReparentOnStart>& f);

    void Start() override;

    engine::Ref<engine::Transform> NewPrent;
};
