#pragma once
// A web across a doorway: the player walking through sets beetles crawling, plays the insects
// and tears the web away half a second later.

#include "engine/core/GameObject.h"

class SpiderWeb : public engine::Component {
  public:
    static constexpr const char* TypeName = "SpiderWeb";
    /// Seconds of game time between the touch and the web's going.
    static constexpr double TearTime = 0.5;

    void OnTriggerEnter(engine::Collider& other) override;
};
