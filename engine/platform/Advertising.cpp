/*
 * Reads the advertising identifiers once, at construction, and creates the ad service on the first
 * service() call, keeping ownership. Calling Initialize is left to the user of the service.
 */
#include "engine/platform/Advertising.h"

#include <cstdlib>

#include "engine/platform/DesktopAdService.h"

namespace engine {

AdSettings AdSettings::FromEnvironment() {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        // An unset variable becomes an empty string.
        return std::string(v ? v : "");
    };
    return {env("STILLHOUSE_ADS_APP_ID"), env("STILLHOUSE_ADS_BANNER_UNIT")};
}

Advertising::Advertising(World& /*world*/) : _settings(AdSettings::FromEnvironment()) {}

AdService& Advertising::service() {
    if (!_service) {
        _service = std::make_unique<DesktopAdService>();
    }
    return *_service;
}

}  // namespace engine
