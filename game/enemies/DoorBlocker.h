#pragma once
// Keeps a door shut until the quest step on the same object completes.

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "game/enemies/Door.h"

namespace Assets::Scripts::Enviroment {

class DoorBlocker : public engine::Component {
  public:
    static constexpr const char* TypeName = "DoorBlocker";
    static void Describe(engine::Fields<DoorBlocker>& f);

    void Start() override;
    /// Lets the blocked door open again; the quest step's completion action.
    void UnblockDoor();

    engine::Ref<Door> BlockableDoor;
};

}  // namespace Assets::Scripts::Enviroment
