#pragma once
// A room of the house: a trigger volume tagged "Room" that the player's room probe reports.

#include "engine/core/GameObject.h"

class Room : public engine::Component {
  public:
    static constexpr const char* TypeName = "Room";
};
