/*
 * Gives three topics a keyboard wording and puts it on their panels' labels. For the other topics
 * the term is null, and NameTheKeys leaves the label as it is.
 */
#include "game/tutorial/TutorialKeyTerms.h"

#include "game/host/LocalizedText.h"
#include "game/host/Terms.h"

namespace tutorial {

const char* KeyboardTermFor(TutorialType type) {
    switch (type) {
        case TutorialType::Rotate:
            return Terms::TutorialRotateKeys;
        case TutorialType::Movement:
            return Terms::TutorialMoveKeys;
        case TutorialType::Interaction:
            return Terms::TutorialInteractionKeys;
        default:
            return nullptr;
    }
}

void NameTheKeys(TutorialStep& step) {
    const char* term = KeyboardTermFor(step.Type);
    if (!term || !step.Panel) {
        return;
    }
    if (auto* label = step.Panel->GetComponentInChildren<LocalizedText>(true)) {
        // The term must be set before Refresh, which would otherwise work from the old one.
        label->Term = term;
        label->Refresh();
    }
}

}  // namespace tutorial
