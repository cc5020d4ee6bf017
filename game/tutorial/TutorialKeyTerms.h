#pragma once
// In keyboard-and-mouse play the panels that name touch controls name the keys instead.

#include "game/tutorial/TutorialStep.h"

namespace tutorial {

/// The keyboard wording of a touch-control term, or null when the term names no control.
const char* KeyboardTermFor(TutorialType type);
/// Points the step panel's localized label at the keyboard wording, where there is one.
void NameTheKeys(TutorialStep& step);

}  // namespace tutorial
