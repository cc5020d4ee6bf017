#pragma once
// The end-of-level panel: completion time, record mark and secrets found, over everything of
// the game scene (it takes every touch and key while it shows). Its button moves on, once.

#include "engine/core/GameObject.h"
#include "engine/core/WorldInstance.h"
#include "engine/serial/FieldsFwd.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class EndLevelPanel : public engine::Component {
  public:
    static constexpr const char* TypeName = "EndLevelPanel";
    static inline engine::WorldInstance<EndLevelPanel> Instance;
    static void Describe(engine::Fields<EndLevelPanel>& f);

    void Awake() override;

    /// Shows the panel: the backdrop fades in over `_showTime`, the contents after it (wall
    /// clock: the game is stopped meanwhile).
    void ShowPanel(engine::TimeSpan timeSpan, bool isRecord, int secretsFound, int secretsAmount);
    /// The button: the next level (or the menu after the last one). Acts once.
    void StartNextLevel();

    /// Shown since ShowPanel; the game's own input stays off meanwhile.
    bool isShown() const { return _shown; }

    engine::Ref<engine::CanvasGroup> ContentPanel;
    engine::Ref<engine::Text> TimeTitle;
    engine::Ref<engine::Text> TimeText;
    engine::Ref<engine::Text> TimeRecord;
    engine::Ref<engine::Text> SecretsTitle;
    engine::Ref<engine::Text> SecretsText;
    engine::Ref<engine::Text> StealthTitle;
    engine::Ref<engine::Text> StealthText;
    engine::Ref<engine::Button> OkButton;
    /// Seconds of each fade, and the delay before the contents fade in.
    float _showTime = 1;

  private:
    engine::Ref<engine::Image> _panelImage;
    bool _shown = false;
    bool _acted = false;
};
