#include "game/level/LevelRegistration.h"

#include "engine/serial/AssetRegistry.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/level/LevelController.h"
#include "game/level/LevelDataUI.h"
#include "game/level/LevelsData.h"

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    registry.Register<LevelController>();
    engine::AssetRegistry::Instance().RegisterDataAsset<LevelDataUI>();
    engine::AssetRegistry::Instance().RegisterDataAsset<LevelsData>();
}
