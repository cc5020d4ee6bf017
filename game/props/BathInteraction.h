#pragma once
// A bath whose animator plays ("Play" trigger) when the quest step beside it completes.

#include "engine/core/GameObject.h"

class BathInteraction : public engine::Component {
  public:
    static constexpr const char* TypeName = "BathInteraction";
    static constexpr const char* PlayTrigger = "Play";

    void Start() override;
};
