#pragma once
// The safe behind a painting: enables its painting and hides itself until the painting has
// moved aside; it opens when its quest step completes.

#include "engine/serial/FieldsFwd.h"
#include "game/props/GeneralQuestAnimation.h"
#include "game/props/PaintMovementInteraction.h"

class SafeOpenInteraction : public GeneralQuestAnimation {
  public:
    static constexpr const char* TypeName = "SafeOpenInteraction";
    static void Describe(engine::Fields<SafeOpenInteraction>& f);

    void Awake() override;

    engine::Ref<PaintMovementInteraction> Paint;
};
