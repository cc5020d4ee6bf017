/*
 * Describes Type and Panel only; WasShown and PanelButton are run-time state.
 */
#include "game/tutorial/TutorialStep.h"

#include "engine/serial/Fields.h"

void TutorialStep::Describe(engine::Fields<TutorialStep>& f) {
    f.Add("Type", &TutorialStep::Type).Add("Panel", &TutorialStep::Panel);
}
