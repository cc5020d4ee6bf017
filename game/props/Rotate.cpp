/*
 * Rewrites the whole rotation each frame from its own stored angles, so rotation set elsewhere is
 * overwritten.
 */
#include "game/props/Rotate.h"

#include "engine/time/Time.h"

void Rotate::Start() {
    angle = transform().eulerAngles();
}

void Rotate::Update() {
    angle.y += Speed * engine::Time::deltaTime();
    transform().SetEulerAngles(angle);
}
