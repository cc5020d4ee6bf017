/*
 * Forwards the call to the sound manager; without one nothing sounds.
 */
#include "game/hazards/Thunder.h"

#include "game/hud/SoundManager.h"

void Thunder::Growl() {
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayGrowlSound();
    }
}
