/*
 * Draws once for each screamer it finds in the world and once for each listed shadow, and switches
 * off the losers. Their objects are deactivated, not destroyed.
 */
#include "game/hazards/ScreamerController.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"

void ScreamerController::Describe(engine::Fields<ScreamerController>& f) {
    f.Add("Shadows", &ScreamerController::Shadows)
        .Add("_shadowProbability", &ScreamerController::_shadowProbability);
}

void ScreamerController::Start() {
    _screamers.clear();
    for (Screamer* screamer : world().FindObjectsOfType<Screamer>()) {
        _screamers.emplace_back(screamer);
    }
    for (auto& screamer : _screamers) {
        const int r = engine::Random::Range(0, 100);
        // A draw above Probability removes the screamer: with 30, a draw of 31 switches it off and
        // 30 keeps it.
        if (screamer && screamer->Probability < static_cast<float>(r)) {
            screamer->gameObject().SetActive(false);
        }
    }
    // Every entry draws, set or not, so a gap in the list does not shift the others' chances.
    for (auto& shadow : Shadows) {
        const int r = engine::Random::Range(0, 100);
        if (_shadowProbability < r && shadow) {
            shadow->SetActive(false);
        }
    }
}
