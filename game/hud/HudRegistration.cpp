/*
 * Registers the HUD's component types with the engine's component registry, which must happen
 * before a scene that names any of them can be loaded.
 */
#include "game/hud/HudRegistration.h"

#include "engine/serial/ComponentRegistry.h"
#include "game/hud/CaptionView.h"
#include "game/hud/MainGamePanel.h"
#include "game/hud/PausePanel.h"
#include "game/hud/ProgressBar.h"
#include "game/hud/SoundManager.h"

void RegisterHudComponents(engine::ComponentRegistry& registry) {
    registry.Register<SoundManager>();
    registry.Register<ProgressBar>();
    registry.Register<MainGamePanel>();
    registry.Register<PausePanel>();
    registry.Register<CaptionView>();
}
