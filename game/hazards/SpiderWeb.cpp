/*
 * Answers the player's touch with beetles, a sound and a delayed switch-off of the web's object.
 * The beetles come from the character and the sound from the manager; each is skipped by itself
 * when missing, and the tear is queued regardless.
 */
#include "game/hazards/SpiderWeb.h"

#include "engine/physics/Collider.h"
#include "engine/time/Timers.h"
#include "game/hazards/BeetleParticles.h"
#include "game/host/TagsAndLayers.h"
#include "game/hud/SoundManager.h"
#include "game/player/Character.h"

void SpiderWeb::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(TagsAndLayers::PlayerTag)) {
        return;
    }
    if (Character* character = Character::Instance.get()) {
        if (BeetleParticles* beetles = character->beetles()) {
            beetles->Play();
        }
    }
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayInsectsSound();
    }
    // Owned by the web: a web destroyed with its scene drops the pending tear.
    engine::Timers::Current().After(
        TearTime, [this] { gameObject().SetActive(false); }, engine::TimerClock::Game, &gameObject());
}
