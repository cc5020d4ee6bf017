#include "game/props/SafeOpenInteraction.h"

#include "engine/serial/Fields.h"

void SafeOpenInteraction::Describe(engine::Fields<SafeOpenInteraction>& f) {
    f.Add("Paint", &SafeOpenInteraction::Paint);
}

void SafeOpenInteraction::Awake() {
    if (Paint) {
        Paint->SetEnavble(true);
    }
    // Its first frame, and with it the quest binding, waits for the painting to reveal it.
    gameObject().SetActive(false);
}
