/*
 * Translates the term through the world's Localization and writes the result into the Text of the
 * same object; without a term or a Text it changes nothing.
 */
#include "game/host/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/serial/Fields.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"

void LocalizedText::Describe(engine::Fields<LocalizedText>& f) {
    f.Add("Term", &LocalizedText::Term);
}

void LocalizedText::Refresh() {
    if (Term.empty()) {
        return;
    }
    if (auto* text = GetComponent<engine::Text>()) {
        text->SetText(world().Get<engine::Localization>().Translate(Term));
    }
}
