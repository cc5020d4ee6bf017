#pragma once
// Desktop stand-in for banner advertising: nothing is fetched from the network; every banner
// stays empty.

#include <memory>

#include "engine/platform/AdService.h"

namespace engine {

class DesktopAdService : public AdService {
  public:
    void Initialize(std::string_view applicationId) override;
    std::unique_ptr<BannerView> CreateBanner(std::string_view unitId, BannerSize size,
                                             BannerPosition position) override;
    bool initialized() const { return _initialized; }
    /// Banners made by this service and not yet destroyed (what a desktop screen would show).
    int liveBanners() const { return *_live; }

  private:
    bool _initialized = false;
    std::shared_ptr<int> _live = std::make_shared<int>(0);
};

}  // namespace engine
