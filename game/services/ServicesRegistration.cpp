/*
 * Adds four components to the registry it is given. LinkSettings is a data asset, not a component,
 * so it goes to the AssetRegistry singleton, whichever registry the caller passed.
 */
#include "game/services/ServicesRegistration.h"

#include "engine/serial/AssetRegistry.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/services/BannerAds.h"
#include "game/services/GdprPanel.h"
#include "game/services/GhostToggle.h"
#include "game/services/LinkSettings.h"
#include "game/services/WebURLScript.h"

void RegisterServicesComponents(engine::ComponentRegistry& registry) {
    registry.Register<BannerAds>();
    registry.Register<GdprPanel>();
    registry.Register<GhostToggle>();
    registry.Register<WebURLScript>();
    engine::AssetRegistry::Instance().RegisterDataAsset<LinkSettings>();
}
