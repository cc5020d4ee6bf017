#include "game/enemies/NoiseReaction.h"

#include <memory>

#include "game/enemies/Enemy.h"
#include "game/enemies/GoToPointEnemyState.h"

namespace Assets::Scripts::Enemies {

void WalkToNoise(Enemy& monster, const engine::Vector3& position, bool showLable) {
    monster.SetState(std::make_unique<GoToPointEnemyState>(monster, position));
    // After the new state is current, so a HUD that looks at the monster sees it walking.
    if (showLable) {
        ShowEar();
    }
}

void ShowEar() {
    // The HUD's ear icon joins here with the main game panel.
}

}  // namespace Assets::Scripts::Enemies
