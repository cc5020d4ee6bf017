#pragma once
// A cupboard the player hides in. The monster that searches it swings both leaves open.

#include "engine/core/Transform.h"
#include "engine/serial/FieldsFwd.h"
#include "game/interaction/SavePlace.h"

class Cupboard : public SavePlace {
  public:
    static constexpr const char* TypeName = "Cupboard";
    static void Describe(engine::Fields<Cupboard>& f);

    void Start() override;

    ::SavePlaceType SavePlaceType() const override { return ::SavePlaceType::Cupboard; }
    void Interact() override { EnterPlace(); }
    /// Swings the left leaf to -_openDegree and the right one to +_openDegree about the
    /// cupboard's up axis, over _openTime. Nothing closes them again.
    void Open();

    /// The leaves' hinges: each leaf turns about its transform's origin.
    engine::Ref<engine::Transform> _leftDoor;
    engine::Ref<engine::Transform> _rightDoor;
    /// Degrees each leaf swings open.
    float _openDegree = 120;
    /// Seconds, game time.
    float _openTime = 0.2f;
};
