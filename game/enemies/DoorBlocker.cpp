/*
 * Switches a door's trigger off at Start and switches it on again when the QuestObject on the same
 * object completes.
 */
#include "game/enemies/DoorBlocker.h"

#include "engine/core/Log.h"
#include "engine/serial/Fields.h"
#include "game/quests/QuestObject.h"

namespace Assets::Scripts::Enviroment {

void DoorBlocker::Describe(engine::Fields<DoorBlocker>& f) {
    f.Add("BlockableDoor", &DoorBlocker::BlockableDoor);
}

void DoorBlocker::Start() {
    auto* quest = GetComponent<QuestObject>();
    if (!quest || !BlockableDoor) {
        engine::log::Warn(gameObject().name() +
                          ": a door blocker needs a QuestObject beside it and a BlockableDoor");
        return;
    }
    quest->AddOnComplete([this] { UnblockDoor(); });
    // Door::Awake must have run by now: before it the door holds no collider reference and this
    // would switch nothing off.
    BlockableDoor->SetDoorEnable(false);
}

void DoorBlocker::UnblockDoor() {
    if (BlockableDoor) {
        BlockableDoor->SetDoorEnable(true);
    }
}

}  // namespace Assets::Scripts::Enviroment
