/*
 * Maps the stored names to the fields of one level record: its term keys, its picture and the
 * extra-level flag.
 */
#include "game/level/LevelInformation.h"

#include "engine/serial/Fields.h"

void LevelInformation::Describe(engine::Fields<LevelInformation>& f) {
    f.Add("LevelName", &LevelInformation::LevelName)
        .Add("Icon", &LevelInformation::Icon)
        .Add("Difficulty", &LevelInformation::Difficulty)
        .Add("Description", &LevelInformation::Description)
        .Add("IsExtraLevel", &LevelInformation::IsExtraLevel);
}
