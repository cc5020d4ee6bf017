/*
 * Hands out banners that stay empty, so code that shows advertisements can run on a desktop. The
 * service and its banners share one counter, which a banner raises when built and lowers once when
 * destroyed. Missing identifiers or a late Initialize only produce log lines.
 */
#include "engine/platform/DesktopAdService.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

class EmptyBanner : public BannerView {
  public:
    // Sharing ownership of the counter keeps it valid for a banner that outlives the service.
    EmptyBanner(BannerSize size, BannerPosition position, std::shared_ptr<int> live)
        : _size(size), _position(position), _live(std::move(live)) {
        ++*_live;
    }
    ~EmptyBanner() override { Destroy(); }
    void LoadAd(const AdRequest& /*request*/) override {
        if (_destroyed) {
            log::Warn("ads: load on a destroyed banner ignored");
        }
        // No network on the desktop: the request ends with no fill.
    }
    bool isLoaded() const override { return false; }
    void Destroy() override {
        // The destructor calls Destroy again after an explicit call, so the flag keeps the counter
        // from dropping twice for one banner.
        if (!_destroyed) {
            --*_live;
        }
        _destroyed = true;
    }
    BannerSize size() const override { return _size; }
    BannerPosition position() const override { return _position; }

  private:
    BannerSize _size;
    BannerPosition _position;
    std::shared_ptr<int> _live;
    bool _destroyed = false;
};

}  // namespace

void DesktopAdService::Initialize(std::string_view applicationId) {
    if (applicationId.empty()) {
        log::Info("ads: no application identifier set (STILLHOUSE_ADS_APP_ID)");
    }
    _initialized = true;
}

std::unique_ptr<BannerView> DesktopAdService::CreateBanner(std::string_view unitId, BannerSize size,
                                                           BannerPosition position) {
    if (!_initialized) {
        log::Warn("ads: banner created before the service was initialised");
    }
    if (unitId.empty()) {
        log::Info("ads: no banner unit identifier set (STILLHOUSE_ADS_BANNER_UNIT)");
    }
    return std::make_unique<EmptyBanner>(size, position, _live);
}

}  // namespace engine
