/*
 * Maps six addresses to their names in the settings file and hands out the loaded settings, or
 * defaults when loading gives nothing, so Of never returns null.
 */
#include "game/services/LinkSettings.h"

#include "engine/core/World.h"
#include "engine/serial/Assets.h"
#include "engine/serial/Fields.h"

void LinkSettings::Describe(engine::Fields<LinkSettings>& f) {
    f.Add("privacyPolicyUrl", &LinkSettings::privacyPolicyUrl)
        .Add("termsOfUseUrl", &LinkSettings::termsOfUseUrl)
        .Add("firstVideoUrl", &LinkSettings::firstVideoUrl)
        .Add("secondVideoUrl", &LinkSettings::secondVideoUrl)
        .Add("channelByNameUrl", &LinkSettings::channelByNameUrl)
        .Add("channelByIdUrl", &LinkSettings::channelByIdUrl);
}

std::shared_ptr<const LinkSettings> LinkSettings::Of(engine::World& world) {
    if (auto loaded = world.Get<engine::Assets>().Load<LinkSettings>(Path)) {
        return loaded;
    }
    // Built on the first fallback from the member initialisers and shared by every later one.
    static const auto defaults = std::make_shared<const LinkSettings>();
    return defaults;
}
