#pragma once
// A growl the scene can trigger (an animation event binds it).

#include "engine/core/GameObject.h"

class Thunder : public engine::Component {
  public:
    static constexpr const char* TypeName = "Thunder";

    void Growl();
};
