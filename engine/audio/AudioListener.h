#pragma once
// Where the player hears from: put one on the main camera. The latest enabled listener wins;
// the AudioSystem moves the output's listener to its transform after every LateUpdate.

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
  public:
    static constexpr const char* TypeName = "AudioListener";
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
