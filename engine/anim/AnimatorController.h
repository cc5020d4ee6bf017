#pragma once
// The state machine an Animator runs: its parameters with their defaults, its states (each
// plays a clip at a speed) and the transitions between them. Loaded from
// "assets/animators/NAME.json"; shared read-only by every Animator that uses it.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/serial/Fields.h"

namespace engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  ///< index into AnimatorController::parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  ///< state index; -1 = from any state (checked first)
    int to = 0;
    std::vector<AnimatorCondition> conditions;  ///< all must hold; triggers used are reset
    bool hasExitTime = false;
    float exitTime = 1;  ///< normalized clip time (1 = one play of the clip) from which it may fire
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  ///< may be null: the state only waits
    float speed = 1;
};

class AnimatorController {
  public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindParameter(std::string_view name) const;  ///< -1 when absent
    int FindState(std::string_view name) const;      ///< -1 when absent

    /// Parses {"parameters": [{"name", "type": "bool|float|int|trigger", "default"}],
    /// "defaultState", "states": [{"name", "clip": path or inline clip, "speed"}],
    /// "transitions": [{"from": state or "Any", "to", "conditions": [{"parameter", "mode", "threshold"}],
    /// "exitTime"}]}; null after ctx.Error.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc, std::string name,
                                                        LoadContext& ctx);
};

}  // namespace engine
