/*
 * Binds the stored "LevelInfo" list to the asset's vector of level records.
 */
#include "game/level/LevelDataUI.h"

#include "engine/serial/Fields.h"

void LevelDataUI::Describe(engine::Fields<LevelDataUI>& f) {
    f.Add("LevelInfo", &LevelDataUI::LevelInfo);
}
