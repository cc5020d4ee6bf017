#pragma once
// Desktop stand-in for banner advertising: nothing is fetched from the network; every banner
// stays empty.

#include "engine/platform/AdService.h"

namespace engine {

class DesktopAdService : public AdService {
  public:
    void Initialize(std::string_view applicationId) override;
    std::unique_ptr<BannerView> CreateBanner(std::string_view unitId, BannerSize size,
                                             BannerPosition position) override;
    bool initialized() const { return _initialized; }

  private:
    bool _initialized = false;
};

}  // namespace engine
