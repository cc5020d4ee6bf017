#pragma once
// Keeps a general interaction switched off until the quest step on the same object completes
// (a drawer that opens only once its key was found).

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/serial/FieldsFwd.h"
#include "game/interaction/GeneralInteractionObject.h"

class QuestGeneralInteractionBlocker : public engine::Component {
  public:
    static constexpr const char* TypeName = "QuestGeneralInteractionBlocker";
    static void Describe(engine::Fields<QuestGeneralInteractionBlocker>& f);

    /// Switches the interaction off and hooks its switching on to the step's completion.
    void Start() override;

    engine::Ref<GeneralInteractionObject> _blockableObject;
};
