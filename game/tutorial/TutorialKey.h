#pragma once
// On the quest step that unlocks the hint: 30 s of game time after it completes, the tutorial
// shows its hint panel and is stored as completed.

#include "engine/core/GameObject.h"

class TutorialKey : public engine::Component {
  public:
    static constexpr const char* TypeName = "TutorialKey";
    /// Seconds of game time.
    static constexpr double HintDelay = 30;

    void Start() override;

  private:
    void ShowTutorialHint();
};
