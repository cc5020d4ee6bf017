#pragma once
// The platform's banner-advertising service. A phone port supplies its own; the desktop one
// loads nothing and reports an empty banner.

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/BannerSize.h"

namespace engine {

/// A default request: no targeting, no extras.
struct AdRequest {};

/// One banner; lives until destroyed or dropped.
class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    /// True once an advertisement has been received and shows.
    virtual bool isLoaded() const = 0;
    virtual void Destroy() = 0;
    virtual BannerSize size() const = 0;
    virtual BannerPosition position() const = 0;
};

class AdService {
  public:
    virtual ~AdService() = default;
    /// Once, with the application's advertising identifier.
    virtual void Initialize(std::string_view applicationId) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(std::string_view unitId, BannerSize size,
                                                     BannerPosition position) = 0;
};

}  // namespace engine
