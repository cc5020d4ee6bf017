#pragma once
// Buttons that open the makers' videos and channel; the addresses are settings (LinkSettings).

#include "engine/core/GameObject.h"

class WebURLScript : public engine::Component {
  public:
    static constexpr const char* TypeName = "WebURLScript";

    void YouTube1();
    void YouTube2();
    /// The channel, addressed by its name.
    void YouTube3();
    /// The channel, addressed by its identifier.
    void YouTube4();
};
