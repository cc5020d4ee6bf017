#pragma once
// One topic of the tutorial with its panel (a canvas group, a button over it, maybe an image).

#include "engine/core/GameObject.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/ui/Button.h"
#include "game/tutorial/TutorialType.h"

struct TutorialStep {
    static void Describe(engine::Fields<TutorialStep>& f);

    TutorialType Type = TutorialType::Rotate;
    /// Shown in this level; every level load starts with none shown.
    bool WasShown = false;
    engine::Ref<engine::GameObject> Panel;
    /// The button on `Panel`, found when the tutorial panel is created.
    engine::Ref<engine::Button> PanelButton;
};
