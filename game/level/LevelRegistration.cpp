/*
 * Enters the level flow's types in the engine's registries. Component classes go into the registry
 * the caller passes, while the two data types go into the shared AssetRegistry instance.
 */
#include "game/level/LevelRegistration.h"

#include "engine/serial/AssetRegistry.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/level/ChangeSceneOnTimer.h"
#include "game/level/DeathPanel.h"
#include "game/level/DebriefPanel.h"
#include "game/level/EndLevelPanel.h"
#include "game/level/LevelController.h"
#include "game/level/LevelDataUI.h"
#include "game/level/LevelSelector.h"
#include "game/level/LevelSlotUI.h"
#include "game/level/LevelsData.h"
#include "game/level/MainMenu.h"
#include "game/level/Medals.h"
#include "game/level/OnTriggerLoadLevel.h"
#include "game/level/SceneLoader.h"
#include "game/level/WarpPlayer.h"

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    registry.Register<LevelController>();
    // These are data rather than components, so they bypass the argument: calling this function
    // with a second component registry reaches the same AssetRegistry again. LevelDataUI is the
    // type StartLevelThroughLoader asks the assets for.
    engine::AssetRegistry::Instance().RegisterDataAsset<LevelDataUI>();
    engine::AssetRegistry::Instance().RegisterDataAsset<LevelsData>();
    registry.Register<SceneLoader>();
    registry.Register<ChangeSceneOnTimer>();
    registry.Register<OnTriggerLoadLevel>();
    registry.Register<MainMenu>();
    registry.Register<LevelSelector>();
    registry.Register<LevelSlotUI>();
    registry.Register<EndLevelPanel>();
    registry.Register<DeathPanel>();
    registry.Register<DebriefPanel>();
    registry.Register<Medals>();
    registry.Register<WarpPlayer>();
}
