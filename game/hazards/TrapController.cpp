/*
 * Places traps on randomly drawn points as soon as the controller starts. A drawn point is removed
 * from GenerationPoints, so later calls go on with what is left: five points and three traps leave
 * two.
 */
#include "game/hazards/TrapController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/serial/Assets.h"
#include "engine/serial/Fields.h"
#include "engine/serial/Instantiate.h"

void TrapController::Describe(engine::Fields<TrapController>& f) {
    f.Add("GenerationPoints", &TrapController::GenerationPoints)
        .Add("TrapsCount", &TrapController::TrapsCount);
}

void TrapController::Start() {
    Instance = this;
    GenerateTraps(TrapsCount);
}

void TrapController::GenerateTraps(int questNumber) {
    for (int i = 0; i < questNumber; ++i) {
        if (GenerationPoints.empty()) {
            return;
        }
        // The upper bound has to be exclusive, as the result indexes the vector directly.
        const int index = engine::Random::Range(0, static_cast<int>(GenerationPoints.size()));
        engine::Ref<engine::Transform> point = GenerationPoints[static_cast<size_t>(index)];
        GenerationPoints.erase(GenerationPoints.begin() + index);
        // An empty entry still uses up its turn, so fewer traps than asked for may appear.
        if (!point) {
            continue;
        }
        auto trap = world().Get<engine::Assets>().LoadTemplate(TrapTemplate);
        if (!trap) {
            engine::log::Error(std::string("traps: the template \"") + TrapTemplate + "\" cannot be loaded");
            return;
        }
        engine::Instantiate(trap, point->position(), point->localRotation(), &transform());
    }
}
