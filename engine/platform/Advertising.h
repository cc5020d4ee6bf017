#pragma once
// The world's advertising service and its identifiers. The identifiers are settings, read
// from the environment (STILLHOUSE_ADS_APP_ID, STILLHOUSE_ADS_BANNER_UNIT); none is in the source.

#include <memory>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/platform/AdService.h"

namespace engine {

class World;

struct AdSettings {
    std::string applicationId;
    std::string bannerUnitId;
    static AdSettings FromEnvironment();
};

class Advertising : public WorldSystem {
  public:
    explicit Advertising(World& world);

    AdService& service();
    /// Replaces the service (phone ports); null restores the desktop one.
    void SetService(std::unique_ptr<AdService> service) { _service = std::move(service); }
    const AdSettings& settings() const { return _settings; }
    void SetSettings(AdSettings settings) { _settings = std::move(settings); }

  private:
    AdSettings _settings;
    std::unique_ptr<AdService> _service;  // made on first use
};

}  // namespace engine
