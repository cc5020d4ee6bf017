/*
 * Turns the player's entry into and exit from her trigger volume into a voice and a noise report.
 * Colliders without the player tag are ignored. Voice and report are independent, so a missing
 * source, enemy controller or character skips only its own part.
 */
#include "game/hazards/Granny.h"

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/serial/Fields.h"
#include "game/enemies/EnemyController.h"
#include "game/host/TagsAndLayers.h"
#include "game/level/PlayerData.h"
#include "game/player/Character.h"

void Granny::Describe(engine::Fields<Granny>& f) {
    f.Add("_source", &Granny::_source);
}

void Granny::Start() {
    // The monster's line of sight passes through her.
    gameObject().SetLayer(engine::LayerMask::NameToLayer(TagsAndLayers::GhostLayer));
}

void Granny::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(TagsAndLayers::PlayerTag)) {
        return;
    }
    if (PlayerData::GetCurrentLevel() > 0) {
        EnemyController* enemies = EnemyController::Instance.get();
        Character* character = Character::Instance.get();
        if (enemies && character) {
            // The noise is placed at the character, not at her own position.
            enemies->OnSomeNoize(character->transform().position(), 0, true, true);
        }
    }
    if (_source && !_source->isPlaying()) {
        _source->Play();
        _source->SetLoop(true);
    }
}

void Granny::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(TagsAndLayers::PlayerTag) && _source) {
        // Only the loop flag is cleared; the source is not stopped here.
        _source->SetLoop(false);
    }
}
