#include "game/enemies/NoiseReaction.h"

#include "game/hud/CaptionFeed.h"

#include <memory>

#include "game/enemies/Enemy.h"
#include "game/enemies/GoToPointEnemyState.h"
#include "game/hud/MainGamePanel.h"

namespace Assets::Scripts::Enemies {

void WalkToNoise(Enemy& monster, const engine::Vector3& position, bool showLable) {
    // The monster's own hearing test passed: the caption of this noise says so.
    CaptionFeed::Instance().MarkHeard(position);
    monster.SetState(std::make_unique<GoToPointEnemyState>(monster, position));
    // After the new state is current, so a HUD that looks at the monster sees it walking.
    if (showLable) {
        ShowEar();
    }
}

void ShowEar() {
    if (MainGamePanel* panel = MainGamePanel::Instance.get()) {
        panel->ShowEar();
    }
}

}  // namespace Assets::Scripts::Enemies
