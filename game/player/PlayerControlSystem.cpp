/*
 * Finds or creates the player character, then feeds it input: the move axes in Update and the look
 * axes in LateUpdate. Both do nothing while there is no character, so a failed Initialize leaves
 * the frame loop running without a player.
 */
#include "game/player/PlayerControlSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "game/input/InputSystem.h"
#include "game/player/Character.h"

PlayerControlSystem& PlayerControlSystem::Instance() {
    return engine::World::Current().Get<PlayerControlSystem>();
}

void PlayerControlSystem::Initialize() {
    // A character already in the world wins; loading the prefab as well would put a second player
    // beside it.
    _character = engine::World::Current().FindObjectOfType<Character>();
    if (_character) {
        return;
    }
    auto prefab = engine::Resources::Load("Prefabs/Character");
    if (!prefab) {
        return;  // Resources has logged why
    }
    if (engine::GameObject* go = engine::Instantiate(prefab)) {
        _character = go->GetComponent<Character>();
    }
}

void PlayerControlSystem::Update() {
    if (Character* c = _character.get()) {
        auto& input = InputSpace::InputSystem::Instance();
        // The vertical axis goes into z, because Move reads z as forward; y stays 0.
        c->Move({input.GetAxis("Horizontal"), 0, input.GetAxis("Vertical")});
    }
}

void PlayerControlSystem::LateUpdate() {
    if (Character* c = _character.get()) {
        auto& input = InputSpace::InputSystem::Instance();
        c->Rotate({input.GetAxis("Mouse X"), input.GetAxis("Mouse Y"), 0});
    }
}
