#pragma once
// Three upgradeable player attributes, each with a stored level 0..20.

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldInstance.h"
#include "game/player/PlayerAttribute.h"

class PlayerProfile : public engine::Component {
  public:
    static constexpr const char* TypeName = "PlayerProfile";
    static constexpr int MaxAttributeLevel = 20;
    static inline engine::WorldInstance<PlayerProfile> Instance;

    void Awake() override;

    /// 0..MaxAttributeLevel.
    int GetAttributeLevel(PlayerAttribute attribute) const;
    /// What one level adds to the modifier.
    float GetAttributeStep(PlayerAttribute attribute) const;
    /// Level times step.
    float GetAttributeModifier(PlayerAttribute attribute) const;
    /// One level up, stopping at MaxAttributeLevel.
    void LevelUp(PlayerAttribute attribute);

  private:
    static size_t Index(PlayerAttribute a) { return static_cast<size_t>(a); }
    std::array<int, 3> _levels{};
    const std::array<float, 3> _stepsByLevel{1.f, 1.f, 1.f};
};
