#pragma once
// Drops `TrapsCount` traps ("Prefabs/Capcan") on random points of the level, one per point.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/WorldInstance.h"
#include "engine/serial/FieldsFwd.h"

class TrapController : public engine::Component {
  public:
    static constexpr const char* TypeName = "TrapController";
    static constexpr const char* TrapTemplate = "Prefabs/Capcan";
    static inline engine::WorldInstance<TrapController> Instance;
    static void Describe(engine::Fields<TrapController>& f);

    void Start() override;
    /// Places up to `questNumber` traps on points not used yet.
    void GenerateTraps(int questNumber);

    std::vector<engine::Ref<engine::Transform>> GenerationPoints;
    int TrapsCount = 3;
};
