/*
 * Drives a state machine over the controller's parameters and states and hands the current state's
 * clip to `_player`. Setters, getters and `LateUpdate` go through `Sync`, which restarts
 * everything when the `controller` field no longer points at `_running`. `_values` runs parallel
 * to `_running->parameters`, so one index from `Lookup` serves both. Each `LateUpdate` takes at
 * most one transition, advances the clip, then writes the pose. A `_state` of 0 or more implies
 * that `_running` is set.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
const char* TypeText(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

void Animator::Awake() {
    Sync();
}

// Resets all run state before the null check, so a null controller leaves no values, no state and
// an empty player. Calling it with the controller already running still restarts it, whereas
// `Sync` skips an equal pointer. `_warned` is kept.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    controller = std::move(c);
    _running = controller;
    _values.clear();
    _state = -1;
    _player.Clear();
    if (!_running) {
        return;
    }
    _values.resize(_running->parameters.size());
    // Every value gets all three defaults; the parameter's type later decides which one is read.
    for (size_t i = 0; i < _values.size(); ++i) {
        const auto& p = _running->parameters[i];
        _values[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    if (!_running->states.empty()) {
        Enter(_running->defaultState);
    }
}

void Animator::Sync() const {
    // Reads may pick up a new controller too: the animator is never really const, only the call.
    if (controller != _running) {
        const_cast<Animator*>(this)->SetController(controller);
    }
}

// Returns an index valid for `_values`, or -1 after warning at most once per name. `Sync` comes
// first because it may rebuild `_values`: a write made just after assigning `controller` lands on
// the new controller's values.
int Animator::Lookup(std::string_view name, AnimatorParameterType type, bool write) const {
    Sync();
    const int i = _running ? _running->FindParameter(name) : -1;
    // Types must match, except that a read as bool also accepts a trigger: `GetBool` on a trigger
    // works, while `SetBool` on it warns and changes nothing.
    const bool fits =
        i >= 0 && (_running->parameters[static_cast<size_t>(i)].type == type ||
                   (!write && type == AnimatorParameterType::Bool &&
                    _running->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger));
    if (fits) {
        return i;
    }
    if (std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
        _warned.emplace_back(name);
        if (i < 0) {
            log::Warn("Animator on '{}': parameter '{}' does not exist", gameObject().name(), name);
        } else {
            log::Warn("Animator on '{}': parameter '{}' is a {}, not a {}", gameObject().name(), name,
                      TypeText(_running->parameters[static_cast<size_t>(i)].type), TypeText(type));
        }
    }
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    // Counted before the lookup, so rejected writes count as well.
    ++_writes;
    if (int i = Lookup(name, AnimatorParameterType::Bool, true); i >= 0) {
        _values[static_cast<size_t>(i)].b = value;
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    ++_writes;
    if (int i = Lookup(name, AnimatorParameterType::Float, true); i >= 0) {
        _values[static_cast<size_t>(i)].f = value;
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    ++_writes;
    if (int i = Lookup(name, AnimatorParameterType::Int, true); i >= 0) {
        _values[static_cast<size_t>(i)].i = value;
    }
}

void Animator::SetTrigger(std::string_view name) {
    ++_writes;
    if (int i = Lookup(name, AnimatorParameterType::Trigger, true); i >= 0) {
        _values[static_cast<size_t>(i)].b = true;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    ++_writes;
    if (int i = Lookup(name, AnimatorParameterType::Trigger, true); i >= 0) {
        _values[static_cast<size_t>(i)].b = false;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterType::Bool, false);
    return i >= 0 && _values[static_cast<size_t>(i)].b;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterType::Float, false);
    return i >= 0 ? _values[static_cast<size_t>(i)].f : 0.f;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Lookup(name, AnimatorParameterType::Int, false);
    return i >= 0 ? _values[static_cast<size_t>(i)].i : 0;
}

// Ignores transitions and conditions. Naming the current state restarts it; an unknown name leaves
// the current state playing.
bool Animator::Play(std::string_view stateName) {
    Sync();
    const int s = _running ? _running->FindState(stateName) : -1;
    if (s < 0) {
        log::Warn("Animator on '{}': no state '{}'", gameObject().name(), stateName);
        return false;
    }
    Enter(s);
    return true;
}

const std::string& Animator::currentStateName() const {
    Sync();
    // Static, so the returned reference stays valid when there is no state.
    static const std::string kNone;
    return _state >= 0 ? _running->states[static_cast<size_t>(_state)].name : kNone;
}

// Passes 1 once the clip has run through: 5 s into a 2 s clip gives 2.5. A missing or zero-length
// clip gives 0, which also avoids dividing by zero.
float Animator::normalizedTime() const {
    const AnimationClip* clip = _player.clip();
    return clip && clip->length > 0 ? _player.elapsed() / clip->length : 0.f;
}

void Animator::Enter(int state) {
    _state = state;
    const AnimatorState& s = _running->states[static_cast<size_t>(state)];
    // The clip goes over as a raw pointer; `_running` keeps its owner alive.
    _player.Start(s.clip.get(), transform());
}

// All conditions must hold, and an empty list holds, which lets a transition depend on exit time
// alone. Parameter indices are used unchecked because `FromJson` resolved them.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = _values[static_cast<size_t>(c.parameter)];
        const auto type = _running->parameters[static_cast<size_t>(c.parameter)].type;
        const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v.b;
                break;
            case ConditionMode::IfNot:
                ok = !v.b;
                break;
            case ConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case ConditionMode::Less:
                ok = number < c.threshold;
                break;
            case ConditionMode::Equals:
                // Compared as ints with the threshold cut toward zero, so 2.0 matches exactly 2.
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case ConditionMode::NotEqual:
                ok = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Takes the first transition that passes and returns at once, so order in the list is priority.
// Needs a current state, which `LateUpdate` checks.
bool Animator::TryTransitions() {
    // Transitions from any state come first, then the current state's, each in file order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : _running->transitions) {
            if (pass == 0 ? t.from != -1 : t.from != _state) {
                continue;
            }
            if (pass == 0 && t.to == _state) {
                continue;  // an any-state transition does not restart its target
            }
            // With exit time 0.75 and a 2 s clip, this holds the transition back until 1.5 s have
            // played.
            if (t.hasExitTime && normalizedTime() < t.exitTime) {
                continue;
            }
            if (!ConditionsHold(t)) {
                continue;
            }
            // Only the triggers of the transition taken are used up; others stay set for later
            // frames.
            for (const AnimatorCondition& c : t.conditions) {
                if (_running->parameters[static_cast<size_t>(c.parameter)].type ==
                    AnimatorParameterType::Trigger) {
                    _values[static_cast<size_t>(c.parameter)].b = false;
                }
            }
            Enter(t.to);
            return true;
        }
    }
    return false;
}

void Animator::LateUpdate() {
    Sync();
    if (_state < 0) {
        return;
    }
    // One transition per frame; the state it enters starts playing this frame.
    TryTransitions();
    // Read after the transition, so the speed is that of the state just entered.
    const float delta =
        world().clock().deltaTime * speed * _running->states[static_cast<size_t>(_state)].speed;
    _player.Advance(delta, gameObject());
    // `Advance` can send clip events to game code, which may destroy this object or remove the
    // controller; the pose must not be written then.
    if (IsDestroyed() || _state < 0) {
        return;
    }
    _player.ApplyPose();
}

}  // namespace engine
