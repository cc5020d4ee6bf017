#pragma once
// Size classes of a banner advertisement (device-independent pixels).

namespace engine {

enum class BannerSize {
    Standard,         ///< 320 x 50
    Large,            ///< 320 x 100
    MediumRectangle,  ///< 300 x 250
    FullBanner,       ///< 468 x 60
    Leaderboard,      ///< 728 x 90
};

enum class BannerPosition { Top, Bottom };

}  // namespace engine
