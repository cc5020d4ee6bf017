#pragma once
// A banner advertisement at the top of the screen for as long as its scene holds this component.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/AdService.h"

class BannerAds : public engine::Component {
  public:
    static constexpr const char* TypeName = "BannerAds";

    void Start() override;
    /// The banner goes with the component, so each visit to the menu shows one banner, not another.
    void OnDestroy() override;

    const engine::BannerView* bannerView() const { return _bannerView.get(); }

  private:
    std::unique_ptr<engine::BannerView> _bannerView;
};
