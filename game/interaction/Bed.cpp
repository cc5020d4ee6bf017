/*
 * A hiding place whose search is shown by one clip on its own object. Start runs the shared
 * hiding-place setup before looking for that clip; a bed without one still hides the player, and
 * Open then does nothing.
 */
#include "game/interaction/Bed.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/serial/Fields.h"

void Bed::Describe(engine::Fields<Bed>& f) {
    DescribeSavePlace(f);
}

void Bed::Start() {
    StartPlace();
    auto* animation = GetComponent<engine::Animation>();
    if (!animation || !animation->clip) {
        engine::log::Warn("Bed '{}' has no search clip; searching it shows nothing", name());
    }
}

void Bed::Open() {
    auto* animation = GetComponent<engine::Animation>();
    if (animation && animation->clip) {
        animation->Play();
    }
}
