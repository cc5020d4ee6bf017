#pragma once
// The outside addresses the menus open (documents, videos, channel). Settings, not code: they
// live in content/assets/settings/Links.json; a missing or broken file leaves the safe defaults.

#include <memory>
#include <string>

#include "engine/serial/FieldsFwd.h"

namespace engine {
class World;
}

struct LinkSettings {
    static constexpr const char* TypeName = "LinkSettings";
    static constexpr const char* Path = "assets/settings/Links.json";
    static void Describe(engine::Fields<LinkSettings>& f);

    std::string privacyPolicyUrl = "https://example.org/stillhouse/privacy-policy";
    std::string termsOfUseUrl = "https://example.org/stillhouse/terms-of-use";
    std::string firstVideoUrl = "https://example.org/stillhouse/video/1";
    std::string secondVideoUrl = "https://example.org/stillhouse/video/2";
    std::string channelByNameUrl = "https://example.org/stillhouse/channel";
    std::string channelByIdUrl = "https://example.org/stillhouse/channel-id";

    /// The world's settings (loaded once per world), or the defaults when the file is unusable.
    static std::shared_ptr<const LinkSettings> Of(engine::World& world);
};
