/*
 * Hands the transform its new parent once, in Start; world pose is kept.
 */
#include "game/props/ReparentOnStart.h"

#include "engine/serial/Fields.h"

void ReparentOnStart::Describe(engine::Fields<ReparentOnStart>& f) {
    f.Add("NewPrent", &ReparentOnStart::NewPrent);
}

void ReparentOnStart::Start() {
    transform().SetParent(NewPrent.get(), true);
}
