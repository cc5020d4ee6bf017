#pragma once
// What movement input does: walk, nothing while hidden, nothing while caught in a trap.

#include "engine/math/Math.h"

class CharacterMove;
class InteractionScaner;

namespace Behaviour {

class CharacterState {
  public:
    virtual ~CharacterState() = default;
    virtual void Enter() {}
    virtual void Exit() {}
    virtual void Update() {}
    virtual void Move(const engine::Vector3& /*input*/) {}
    /// Whether Move walks the body in this state (footsteps follow it).
    virtual bool CanMove() const { return false; }
};

class NormalState : public CharacterState {
  public:
    explicit NormalState(CharacterMove* move) : _move(move) {}
    void Move(const engine::Vector3& input) override;
    bool CanMove() const override { return true; }

  private:
    CharacterMove* _move;
};

/// Hidden in a bed or cupboard: input is ignored and the interaction scanner pauses, keeping
/// its target, so the next press leaves the hiding place.
class HideState : public CharacterState {
  public:
    explicit HideState(InteractionScaner* scanner) : _scanner(scanner) {}
    void Enter() override;
    void Exit() override;

  private:
    InteractionScaner* _scanner;
};

/// Caught: input is ignored.
class ImmobilizeState : public CharacterState {};

}  // namespace Behaviour
