/*
 * Checks a zero-based level index against the level list, brings up the loading scene, and hands
 * the game scene to the loader found there. Each failed check returns before the level is stored,
 * so a refused start leaves the stored level as it was.
 */
#include "game/level/DirectStart.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/serial/Assets.h"
#include "game/level/LevelDataUI.h"
#include "game/level/LevelSlotUI.h"
#include "game/level/MainMenu.h"
#include "game/level/PlayerData.h"
#include "game/level/SceneLoader.h"

bool StartLevelThroughLoader(engine::World& world, int level, std::string& error) {
    world.MakeCurrent();
    auto data = world.Get<engine::Assets>().Load<LevelDataUI>(LevelDataPath);
    const int count = data ? static_cast<int>(data->LevelInfo.size()) : 0;
    if (level < 0 || level >= count) {
        // Said as a person counts them: the first level is 1.
        error = count > 0 ? fmt::format("no level {}: the game has levels 1 to {}", level + 1, count)
                          : fmt::format("no level {}: {} lists no levels", level + 1, LevelDataPath);
        return false;
    }
    if (!world.sceneManager().LoadScene(MainMenu::LoadingSceneName)) {
        error = fmt::format("the scene {} could not be loaded", MainMenu::LoadingSceneName);
        return false;
    }
    world.Step(0);  // the loader's first frame
    SceneLoader* loader = SceneLoader::Instance.get();
    if (!loader) {
        error = fmt::format("the scene {} has no scene loader", MainMenu::LoadingSceneName);
        return false;
    }
    // Has to be stored before the game scene starts, because LevelController::Start reads it there
    // to pick the goal.
    PlayerData::SetLevelToStart(level);
    loader->StartLoadScene("", LevelSlotUI::GameScene, data->Find(level));
    return true;
}
