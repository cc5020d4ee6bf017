#pragma once
// Holds every web spot of a group as children; at level start switches them all off and a
// random `WebsCount` of them back on, so each run hangs its webs elsewhere.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "game/hazards/SpiderWeb.h"

class SpiderWebSpawner : public engine::Component {
  public:
    static constexpr const char* TypeName = "SpiderWebSpawner";
    static void Describe(engine::Fields<SpiderWebSpawner>& f);

    void Start() override;
    /// Switches on up to `websCount` webs not chosen yet, uniformly at random.
    void ActivateWebs(int websCount);

    int WebsCount = 3;

  private:
    std::vector<engine::Ref<SpiderWeb>> _webs;  // not chosen yet
};
