/*
 * Keeps the attribute levels in memory, reading them from the encrypted preferences in Awake and
 * writing one back at each level gained. Getters read only the memory copy, so they return 0 for
 * every level before Awake.
 */
#include "game/player/PlayerProfile.h"

#include <string>

#include "engine/store/EncryptedPlayerPrefs.h"
#include "game/host/EnumUtils.h"

using Assets::Scripts::Library::EnumUtils;

void PlayerProfile::Awake() {
    Instance = this;
    for (PlayerAttribute a : EnumUtils<PlayerAttribute>::GetValues()) {
        // The attribute's name is the storage key, so changing a name would leave its saved level
        // behind.
        _levels[Index(a)] = engine::EncryptedPlayerPrefs::GetInt(EnumUtils<PlayerAttribute>::Name(a), 0);
    }
}

int PlayerProfile::GetAttributeLevel(PlayerAttribute a) const {
    return _levels[Index(a)];
}
float PlayerProfile::GetAttributeStep(PlayerAttribute a) const {
    return _stepsByLevel[Index(a)];
}
float PlayerProfile::GetAttributeModifier(PlayerAttribute a) const {
    // With a step of 1, level 7 gives a modifier of 7.
    return GetAttributeStep(a) * static_cast<float>(GetAttributeLevel(a));
}

void PlayerProfile::LevelUp(PlayerAttribute a) {
    int level = GetAttributeLevel(a);
    // Level 19 still rises to 20; at 20 nothing changes and nothing is written.
    if (level >= MaxAttributeLevel) {
        return;
    }
    _levels[Index(a)] = level + 1;
    engine::EncryptedPlayerPrefs::SetInt(EnumUtils<PlayerAttribute>::Name(a), level + 1);
}
