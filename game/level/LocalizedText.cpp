/*
 * Sets the neighbouring Text once, in Awake; a later language change does not reach it. An empty
 * term keeps the existing caption.
 */
#include "game/level/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Fields.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"

void LocalizedText::Describe(engine::Fields<LocalizedText>& f) {
    f.Add("Term", &LocalizedText::Term);
}

void LocalizedText::Awake() {
    if (auto* text = GetComponent<engine::Text>(); text && !Term.empty()) {
        text->text = engine::Localization::Term(Term);
    }
}
