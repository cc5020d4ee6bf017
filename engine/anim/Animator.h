#pragma once
// Runs an AnimatorController on its object: named parameters (bool, float, int, trigger) that
// game code writes, the current state's clip played at `speed`, transitions taken when their
// conditions hold. Advances in game time just before every other LateUpdate, so LateUpdate code
// can adjust the pose it wrote.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"
#include "engine/serial/Fields.h"

namespace engine {

class Animator : public Component {
  public:
    static constexpr const char* TypeName = "Animator";
    static constexpr int ExecutionOrder = -30000;

    /// May be assigned at any time; the next use of the animator starts it afresh.
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;  ///< playback speed multiplier; 0 holds the pose (below 0 counts as 0)

    static void Describe(Fields<Animator>& f) {
        f.Add("controller", &Animator::controller).Add("speed", &Animator::speed);
    }

    /// Replaces the controller: parameters back to its defaults, its default state from the start.
    void SetController(std::shared_ptr<const AnimatorController> c);

    // Parameters. Writing a name the controller lacks (or of another type) warns once per name.
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    /// Stays set until a transition uses it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;  ///< also reads a trigger's state
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    /// Parameter writes since creation, unchanged values included (for tests of write filters).
    int parameterWrites() const { return _writes; }

    /// Jumps to a state by name from its start; false (and a warning) when there is none.
    bool Play(std::string_view stateName);
    /// The current state's name; empty without a controller.
    const std::string& currentStateName() const;
    /// Seconds of clip time since the current state began, all cycles counted.
    float currentStateTime() const { return _player.elapsed(); }
    /// Current state time divided by its clip's length (0 without a clip).
    float normalizedTime() const;

    void Awake() override;
    void LateUpdate() override;

  private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    /// Picks up a controller assigned to the field since it last ran.
    void Sync() const;
    int Lookup(std::string_view name, AnimatorParameterType type, bool write) const;
    void Enter(int state);
    bool TryTransitions();
    bool ConditionsHold(const AnimatorTransition& t) const;

    std::shared_ptr<const AnimatorController> _running;  // the controller the values belong to
    std::vector<Value> _values;
    mutable std::vector<std::string> _warned;
    ClipPlayer _player;
    int _state = -1;
    int _writes = 0;
};

}  // namespace engine
