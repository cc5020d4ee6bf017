/*
 * Initializes the ad service, then creates one banner and requests its ad at start, and takes the
 * banner down when the component is destroyed.
 */
#include "game/services/BannerAds.h"

#include "engine/core/World.h"
#include "engine/platform/Advertising.h"

void BannerAds::Start() {
    auto& ads = world().Get<engine::Advertising>();
    ads.service().Initialize(ads.settings().applicationId);
    _bannerView = ads.service().CreateBanner(ads.settings().bannerUnitId, engine::BannerSize::Standard,
                                             engine::BannerPosition::Top);
    // Load failures are not ours to handle: the banner stays empty.
    if (_bannerView) {
        _bannerView->LoadAd(engine::AdRequest{});
    }
}

void BannerAds::OnDestroy() {
    // Null when no banner was created; the reset makes bannerView() return null afterwards.
    if (_bannerView) {
        _bannerView->Destroy();
        _bannerView.reset();
    }
}
