/*
 * Names the stored fields of two nested types: the list of levels and the counts each entry holds.
 */
#include "game/level/LevelsData.h"

#include "engine/serial/Fields.h"

void GoalData::Describe(engine::Fields<GoalData>& f) {
    f.Add("Keys", &GoalData::Keys)
        .Add("Generators", &GoalData::Generators)
        .Add("KnifeSwitches", &GoalData::KnifeSwitches);
}

void LevelsData::Describe(engine::Fields<LevelsData>& f) {
    f.Add("Levels", &LevelsData::Levels);
}
