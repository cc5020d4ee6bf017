#pragma once
// A prop that plays its clip when the quest step beside it completes (a coffin, a safe door),
// then leaves the scanner's reach.

#include "engine/core/GameObject.h"

class GeneralQuestAnimation : public engine::Component {
  public:
    static constexpr const char* TypeName = "GeneralQuestAnimation";

    void Start() override;

  private:
    void Play();
};
