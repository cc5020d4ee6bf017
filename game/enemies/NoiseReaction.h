#pragma once
// What every listening state (Idle, Patrol, GoToPoint, InspectRoom) does with a noise it has
// heard, and the ear icon that follows it.

#include "engine/math/Math.h"

class Enemy;

namespace Assets::Scripts::Enemies {

/// Sends the monster to the noise (a new GoToPoint made current), then blinks the HUD's ear
/// when `showLable` is set. The calling state is replaced: it must not touch the monster after.
void WalkToNoise(Enemy& monster, const engine::Vector3& position, bool showLable);

/// Blinks the HUD's ear icon, when there is a HUD to blink it.
void ShowEar();

}  // namespace Assets::Scripts::Enemies
