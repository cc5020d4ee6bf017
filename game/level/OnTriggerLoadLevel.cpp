#include "game/level/OnTriggerLoadLevel.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/host/TagsAndLayers.h"

void OnTriggerLoadLevel::OnTriggerEnter(engine::Collider& other) {
    if (_fired || !other.CompareTag(TagsAndLayers::PlayerTag)) {
        return;
    }
    // Deferred by the scene manager: this callback's scene must not go away under it.
    _fired = true;
    world().sceneManager().LoadScene(SceneName, engine::LoadSceneMode::Single);
}
