#include "game/GameSetup.h"

#include "engine/serial/ComponentRegistry.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/Room.h"
#include "game/host/DebugPanel.h"
#include "game/host/DontDestroyOnLoad.h"
#include "game/host/Run.h"
#include "game/hud/SoundManager.h"
#include "game/input/AcionButton.h"
#include "game/input/ControlView.h"
#include "game/input/GameButton.h"
#include "game/input/Joystick.h"
#include "game/input/MobileButton.h"
#include "game/input/TouchPad.h"
#include "game/player/Character.h"
#include "game/player/Footsteps.h"
#include "game/player/PlayerProfile.h"
#include "game/player/RoomDetector.h"

namespace {

void RegisterHostComponents(engine::ComponentRegistry& r) {
    r.Register<Run>(Run::TypeName);
    r.Register<DebugPanel>(DebugPanel::TypeName);
    r.Register<DontDestroyOnLoad>(DontDestroyOnLoad::TypeName);
}

void RegisterInputComponents(engine::ComponentRegistry& r) {
    r.Register<InputSpace::Joystick>(InputSpace::Joystick::TypeName);
    r.Register<InputSpace::TouchPad>(InputSpace::TouchPad::TypeName);
    r.Register<AcionButton>(AcionButton::TypeName);
    r.Register<MobileButton>(MobileButton::TypeName);
    r.Register<GameButton>(GameButton::TypeName);
    r.Register<ControlView>(ControlView::TypeName);
}

void RegisterPlayerComponents(engine::ComponentRegistry& r) {
    r.Register<Character>(Character::TypeName);
    r.Register<Footsteps>(Footsteps::TypeName);
    r.Register<RoomDetector>(RoomDetector::TypeName);
    r.Register<PlayerProfile>(PlayerProfile::TypeName);
    r.Register<SoundManager>(SoundManager::TypeName);
    r.Register<EnemyController>(EnemyController::TypeName);
    r.Register<Room>(Room::TypeName);
}

}  // namespace

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    RegisterHostComponents(registry);
    RegisterInputComponents(registry);
    RegisterPlayerComponents(registry);
}
