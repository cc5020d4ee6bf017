#pragma once
// The menu's ghost-mode switch: shows the stored mode and stores every change at once; the
// character reads it at the next level start.

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

class GhostToggle : public engine::Component {
  public:
    static constexpr const char* TypeName = "GhostToggle";

    void Start() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::Toggle> _toggle;
    int _listener = 0;
};
