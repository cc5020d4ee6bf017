#pragma once
// At level start keeps each screamer and shadow figure with its own chance and removes the
// rest, so every run of a level scares differently.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "game/hazards/Screamer.h"

class ScreamerController : public engine::Component {
  public:
    static constexpr const char* TypeName = "ScreamerController";
    static void Describe(engine::Fields<ScreamerController>& f);

    void Start() override;

    std::vector<engine::Ref<engine::GameObject>> Shadows;

  private:
    /// Percent chance that a shadow figure stays.
    int _shadowProbability = 30;
    std::vector<engine::Ref<Screamer>> _screamers;
};
