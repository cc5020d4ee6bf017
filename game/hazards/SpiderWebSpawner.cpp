/*
 * Collects the child webs, switches them off and lets ActivateWebs bring back a random few. A
 * chosen web leaves _webs, so none is drawn twice; with 2 webs and a WebsCount of 3, both come on
 * and the loop ends early.
 */
#include "game/hazards/SpiderWebSpawner.h"

#include "engine/core/Random.h"
#include "engine/serial/Fields.h"

void SpiderWebSpawner::Describe(engine::Fields<SpiderWebSpawner>& f) {
    f.Add("WebsCount", &SpiderWebSpawner::WebsCount);
}

void SpiderWebSpawner::Start() {
    _webs.clear();
    for (SpiderWeb* web : gameObject().GetComponentsInChildren<SpiderWeb>()) {
        _webs.emplace_back(web);
        web->gameObject().SetActive(false);
    }
    ActivateWebs(WebsCount);
}

void SpiderWebSpawner::ActivateWebs(int websCount) {
    for (int i = 0; i < websCount; ++i) {
        if (_webs.empty()) {
            return;
        }
        const int index = engine::Random::Range(0, static_cast<int>(_webs.size()));
        // Copied out before the erase, which shifts the later entries.
        engine::Ref<SpiderWeb> web = _webs[static_cast<size_t>(index)];
        _webs.erase(_webs.begin() + index);
        if (web) {
            web->gameObject().SetActive(true);
        }
    }
}
