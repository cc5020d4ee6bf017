#pragma once
// A bed the player hides under. Its object's animation plays the bed being searched.

#include "engine/serial/FieldsFwd.h"
#include "game/interaction/SavePlace.h"

class Bed : public SavePlace {
  public:
    static constexpr const char* TypeName = "Bed";
    static void Describe(engine::Fields<Bed>& f);

    void Start() override;

    ::SavePlaceType SavePlaceType() const override { return ::SavePlaceType::Bed; }
    void Interact() override { EnterPlace(); }
    /// The monster searches the bed: its animation's default clip plays.
    void Open();
};
